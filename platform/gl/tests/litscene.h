// The scene the OpenGL tests and the on-screen check render: the same pixels wherever it lands.
#pragma once

#include "platform/gl/wgl.h"

// A lit GLU sphere in the middle of a 200 x 200 viewport and an unlit red quad along its top.
inline void DrawLitScene()
{
    glViewport(0, 0, 200, 200);
    glClearColor(0.0f, 0.0f, 64 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const GLfloat none[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat head[] = {0, 0, 1, 0};
    const GLfloat diffuse[] = {0.2f, 0.6f, 0.8f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_POSITION, head);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, 0.6, 32, 16);
    gluDeleteQuadric(quadric);

    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1, 0.9f, 1);
    glVertex3f(1, 0.9f, 1);
    glVertex3f(1, 1, 1);
    glVertex3f(-1, 1, 1);
    glEnd();
}
