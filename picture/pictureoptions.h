// PictureOptions: the grid and hide switches of one picture producer. They belong to the view,
// not to the structure, and travel to the painter and the renderer as one plain record.
#pragma once

struct PictureOptions {
    int gridShown;
    int gridUnit;  // 0 Å, 1 cm
    int gridOrigin;  // 0 left bottom, 1 window centre, 2 origin of the view coordinate system
    float gridStepAngstrom;
    float gridStepCm;
    int hideAtoms;
    int hideBonds;
    int hideCellEdges;
    int hidePolyhedra;
    int hidePolyhedronFrontFaces;
    int hideAtomLabels;
    int hideBondLabels;
    int hideUserTexts;
};

// The grid from the settings store; every hide switch cleared.
void InitPictureOptions(PictureOptions* options);
