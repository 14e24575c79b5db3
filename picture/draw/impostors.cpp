// OpenGL 3.0's shaders over the compatibility profile, which read the fixed pipeline's matrices,
// light, material and fog.
#include "impostors.h"

#include "platform/gl/wgl.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What lighting takes from the light and the object's colour alone, found once per corner instead
// of once per pixel: the light's direction, the highlight's halfway vector and the colour's
// emitted and ambient light.
constexpr const char* LightTermsSource = R"(
flat out vec3 lightDirection;
flat out vec3 halfway;
flat out vec3 unlitColour;
void SetLightTerms(vec4 colour)
{
    lightDirection = normalize(gl_LightSource[0].position.xyz);
    halfway = normalize(lightDirection + vec3(0.0, 0.0, 1.0));
    unlitColour = gl_FrontMaterial.emission.rgb +
                  colour.rgb * (gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb);
}
)";

// The lighting and fog of a surface point (eye coordinates) with its unit normal, as the fixed
// pipeline computes them for a vertex: a directional light seen by a viewer at infinity, the
// colour as ambient and diffuse material, the rest of the material as set, linear fog over the
// point's distance along the eye's axis.
constexpr const char* ShadeSource = R"(
uniform int lit;
uniform int fogged;
flat in vec3 lightDirection;
flat in vec3 halfway;
flat in vec3 unlitColour;
vec4 Shade(vec4 colour, vec3 n, vec3 point)
{
    vec4 result = colour;
    if (lit != 0) {
        float diffuse = max(dot(n, lightDirection), 0.0);
        vec3 c = unlitColour + diffuse * colour.rgb * gl_LightSource[0].diffuse.rgb;
        if (diffuse > 0.0)
            c += pow(max(dot(n, halfway), 0.0), gl_FrontMaterial.shininess) * gl_FrontMaterial.specular.rgb *
                 gl_LightSource[0].specular.rgb;
        result.rgb = clamp(c, 0.0, 1.0);
    }
    if (fogged != 0) {
        float f = clamp((gl_Fog.end - abs(point.z)) * gl_Fog.scale, 0.0, 1.0);
        result.rgb = mix(gl_Fog.color.rgb, result.rgb, f);
    }
    return result;
}
// The eye's line through a point of the impostor, from that point (near the surface, which keeps
// the crossings' arithmetic exact enough for thin objects far from the eye): away from the eye
// in a central projection, along the axis in a parallel one.
vec3 EyeDirection(vec3 point)
{
    return gl_ProjectionMatrix[3][3] == 0.0 ? normalize(point) : vec3(0.0, 0.0, -1.0);
}
float WindowDepth(vec3 point)
{
    vec4 clip = gl_ProjectionMatrix * vec4(point, 1.0);
    return 0.5 * (gl_DepthRange.diff * clip.z / clip.w + gl_DepthRange.near + gl_DepthRange.far);
}
)";

constexpr const char* SphereVertexBody = R"(
in vec2 corner;
in vec4 sphere;
in vec4 colour;
flat out vec3 centre;
flat out float radius;
flat out vec4 baseColour;
out vec3 point;
void main()
{
    centre = (gl_ModelViewMatrix * vec4(sphere.xyz, 1.0)).xyz;
    radius = sphere.w;
    baseColour = colour;
    SetLightTerms(colour);
    // A square through the centre across the line of sight that holds the sphere's outline: in
    // a central projection the cone of the rays touching it is wider there than the radius.
    vec3 view = vec3(0.0, 0.0, 1.0);
    float extent = radius;
    if (gl_ProjectionMatrix[3][3] == 0.0) {
        float distance = length(centre);
        view = -centre / distance;
        extent = radius / sqrt(max(1.0 - radius * radius / (distance * distance), 1e-4));
    }
    vec3 u = normalize(cross(view, abs(view.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 v = cross(view, u);
    point = centre + extent * (corner.x * u + corner.y * v);
    gl_Position = gl_ProjectionMatrix * vec4(point, 1.0);
}
)";

constexpr const char* SphereFragmentBody = R"(
flat in vec3 centre;
flat in float radius;
flat in vec4 baseColour;
in vec3 point;
void main()
{
    vec3 origin = point, direction = EyeDirection(point);
    vec3 oc = origin - centre;
    float b = dot(oc, direction);
    float d = b * b - dot(oc, oc) + radius * radius;
    if (d < 0.0)
        discard;
    vec3 hit = origin + (-b - sqrt(d)) * direction;
    gl_FragColor = Shade(baseColour, (hit - centre) / radius, hit);
    gl_FragDepth = WindowDepth(hit);
}
)";

constexpr const char* TubeVertexBody = R"(
in vec2 corner;
in vec3 origin;
in vec3 axis;
in vec3 shape;
in vec4 colour;
flat out vec3 tubeOrigin;
flat out vec3 tubeX;
flat out vec3 tubeY;
flat out vec3 tubeZ;
flat out vec3 tubeShape;
flat out vec4 baseColour;
out vec3 point;
void main()
{
    tubeOrigin = (gl_ModelViewMatrix * vec4(origin, 1.0)).xyz;
    tubeZ = normalize(mat3(gl_ModelViewMatrix) * axis);
    // The tube is round: any two axes across it make its frame.
    tubeX = normalize(cross(tubeZ, abs(tubeZ.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    tubeY = cross(tubeZ, tubeX);
    tubeShape = shape;
    baseColour = colour;
    SetLightTerms(colour);
    // A quadrilateral across the line of sight over the tube's outline: along the axis as the
    // eye sees it from one end to the other, each lengthened by the radius for the rims, and
    // the radius to either side; a little wider in a central projection, where the nearer
    // parts of the rims look larger.
    vec3 middle = tubeOrigin + 0.5 * shape.z * tubeZ;
    bool central = gl_ProjectionMatrix[3][3] == 0.0;
    vec3 view = central ? -normalize(middle) : vec3(0.0, 0.0, 1.0);
    vec3 along = tubeZ - dot(tubeZ, view) * view;
    along = length(along) > 1e-4 ? normalize(along) : tubeX - dot(tubeX, view) * view;
    along = normalize(along);
    vec3 side = cross(view, along);
    float r = max(shape.x, shape.y) * (central ? 1.1 : 1.0);
    vec3 end = corner.x < 0.0 ? tubeOrigin - r * along : tubeOrigin + shape.z * tubeZ + r * along;
    point = end + corner.y * r * side;
    gl_Position = gl_ProjectionMatrix * vec4(point, 1.0);
}
)";

// The side of a cone frustum: x² + y² = (r0 + k z)² for 0 <= z <= length in the tube's frame.
constexpr const char* TubeFragmentBody = R"(
flat in vec3 tubeOrigin;
flat in vec3 tubeX;
flat in vec3 tubeY;
flat in vec3 tubeZ;
flat in vec3 tubeShape;
flat in vec4 baseColour;
in vec3 point;
void main()
{
    vec3 origin = point, direction = EyeDirection(point);
    vec3 rel = origin - tubeOrigin;
    vec3 q = vec3(dot(rel, tubeX), dot(rel, tubeY), dot(rel, tubeZ));
    vec3 d = vec3(dot(direction, tubeX), dot(direction, tubeY), dot(direction, tubeZ));
    float r0 = tubeShape.x, len = tubeShape.z, k = (tubeShape.y - r0) / len;
    float rq = r0 + k * q.z, rd = k * d.z;
    float a = d.x * d.x + d.y * d.y - rd * rd;
    float b = q.x * d.x + q.y * d.y - rq * rd;
    float c = q.x * q.x + q.y * q.y - rq * rq;
    float disc = b * b - a * c;
    if (disc < 0.0 || abs(a) < 1e-12)
        discard;
    // The nearer crossing (for either sign of a); the farther one is the inside of the open
    // tube, which faces away.
    float t = (-b - sign(a) * sqrt(disc)) / a;
    vec3 h = q + t * d;
    float r = r0 + k * h.z;
    vec3 normal = normalize(vec3(h.x, h.y, -k * r));
    if (h.z < 0.0 || h.z > len || r <= 0.0 || dot(normal, d) >= 0.0)
        discard;
    vec3 hit = origin + t * direction;
    gl_FragColor = Shade(baseColour, normal.x * tubeX + normal.y * tubeY + normal.z * tubeZ, hit);
    gl_FragDepth = WindowDepth(hit);
}
)";

// A thin tube as a strip across the line of sight over its outline, from the axis at one end to
// the axis at the other and the radius to either side, shaded as the round side it stands for from
// the position across it: a few pixels across, no ray need be cast. Without a depth of its own
// the strip keeps the depth test ahead of the shading, which hidden fragments then skip.
// Across the strip (s from -1 to 1) the side's normal is s side + sqrt(1 - s²) front, leaning
// along the axis as the radius changes, all of one length: its light and highlight are linear in
// s and sqrt(1 - s²), with coefficients of the whole tube found here, which leaves the fragments
// little to do. The lighting is Shade's; the fog, linear along the eye's axis, is interpolated.
constexpr const char* ThinTubeVertexSource = R"(#version 130
in vec2 corner;
in vec3 origin;
in vec3 axis;
in vec3 shape;
in vec4 colour;
flat out vec3 diffuseTerms;
flat out vec3 highlightTerms;
flat out vec3 unlitColour;
flat out vec3 diffuseColour;
flat out vec4 baseColour;
out float across;
out float fog;
void main()
{
    vec3 start = (gl_ModelViewMatrix * vec4(origin, 1.0)).xyz;
    vec3 z = normalize(mat3(gl_ModelViewMatrix) * axis);
    vec3 middle = start + 0.5 * shape.z * z;
    vec3 view = gl_ProjectionMatrix[3][3] == 0.0 ? -normalize(middle) : vec3(0.0, 0.0, 1.0);
    vec3 side = cross(view, z);
    // Seen end on, the tube shows no side and any line across will do.
    side = length(side) > 1e-4 ? normalize(side)
                               : normalize(cross(z, abs(z.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    vec3 front = cross(z, side);
    vec3 tilt = (shape.x - shape.y) / shape.z * z;
    float unit = inversesqrt(1.0 + dot(tilt, tilt));
    vec3 l = normalize(gl_LightSource[0].position.xyz);
    vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
    diffuseTerms = unit * vec3(dot(side, l), dot(front, l), dot(tilt, l));
    highlightTerms = unit * vec3(dot(side, h), dot(front, h), dot(tilt, h));
    unlitColour = gl_FrontMaterial.emission.rgb +
                  colour.rgb * (gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb);
    diffuseColour = colour.rgb * gl_LightSource[0].diffuse.rgb;
    baseColour = colour;
    across = corner.y;
    float r = corner.x < 0.0 ? shape.x : shape.y;
    vec3 point = (corner.x < 0.0 ? start : start + shape.z * z) + corner.y * r * side;
    fog = (gl_Fog.end - abs(point.z)) * gl_Fog.scale;
    gl_Position = gl_ProjectionMatrix * vec4(point, 1.0);
}
)";

constexpr const char* ThinTubeFragmentSource = R"(#version 130
uniform int lit;
uniform int fogged;
flat in vec3 diffuseTerms;
flat in vec3 highlightTerms;
flat in vec3 unlitColour;
flat in vec3 diffuseColour;
flat in vec4 baseColour;
in float across;
in float fog;
void main()
{
    vec4 result = baseColour;
    if (lit != 0) {
        float s = clamp(across, -1.0, 1.0);
        vec3 position = vec3(s, sqrt(1.0 - s * s), 1.0);
        float diffuse = max(dot(position, diffuseTerms), 0.0);
        vec3 c = unlitColour + diffuse * diffuseColour;
        if (diffuse > 0.0)
            c += pow(max(dot(position, highlightTerms), 0.0), gl_FrontMaterial.shininess) *
                 gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb;
        result.rgb = clamp(c, 0.0, 1.0);
    }
    if (fogged != 0)
        result.rgb = mix(gl_Fog.color.rgb, result.rgb, clamp(fog, 0.0, 1.0));
    gl_FragColor = result;
}
)";

constexpr const char* SphereAttributes[] = {"corner", "sphere", "colour", nullptr};
constexpr const char* TubeAttributes[] = {"corner", "origin", "axis", "shape", "colour", nullptr};

// A shader's source: the version line, what the shaders of its stage share, then its own body.
std::string Assembled(const char* shared, const char* body)
{
    return std::string("#version 130\n") + shared + body;
}

const std::string& SphereVertexSource()
{
    static const std::string vertex = Assembled(LightTermsSource, SphereVertexBody);
    return vertex;
}

const std::string& TubeVertexSource()
{
    static const std::string vertex = Assembled(LightTermsSource, TubeVertexBody);
    return vertex;
}

const std::string& SphereFragmentSource()
{
    static const std::string fragment = Assembled(ShadeSource, SphereFragmentBody);
    return fragment;
}

const std::string& TubeFragmentSource()
{
    static const std::string fragment = Assembled(ShadeSource, TubeFragmentBody);
    return fragment;
}

GLuint SphereProgram()
{
    return CurrentContextProgram(SphereVertexSource().c_str(), SphereFragmentSource().c_str(), SphereAttributes);
}

GLuint TubeProgram()
{
    return CurrentContextProgram(TubeVertexSource().c_str(), TubeFragmentSource().c_str(), TubeAttributes);
}

GLuint ThinTubeProgram()
{
    return CurrentContextProgram(ThinTubeVertexSource, ThinTubeFragmentSource, TubeAttributes);
}

// The program's lighting and fog switches from the fixed pipeline's, current.
void UseProgram(GLuint program)
{
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "lit"), glIsEnabled(GL_LIGHTING) ? 1 : 0);
    glUniform1i(glGetUniformLocation(program, "fogged"), glIsEnabled(GL_FOG) ? 1 : 0);
}

// The corners of an object's quadrilateral, counter-clockwise seen from the eye, each with the
// object's record: Mesa's instanced drawing runs its vertex pipeline once per instance, which for
// tens of thousands of objects costs more than copying each record to its four corners.
struct SphereCorner {
    float corner[2];
    float sphere[4];
    std::uint8_t colour[4];
};
struct TubeCorner {
    float corner[2];
    float origin[3];
    float axis[3];
    float shape[3];
    std::uint8_t colour[4];
};
constexpr float QuadCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

void SetCorner(const SphereImpostor& sphere, const float* corner, SphereCorner& out)
{
    out = {{corner[0], corner[1]},
           {sphere.centre[0], sphere.centre[1], sphere.centre[2], sphere.radius},
           {sphere.colour[0], sphere.colour[1], sphere.colour[2], sphere.colour[3]}};
}

void SetCorner(const SpherePart& part, const float* corner, SphereCorner& out)
{
    const float partCorner[2] = {corner[0] < 0 ? part.part.from[0] : part.part.to[0],
                                 corner[1] < 0 ? part.part.from[1] : part.part.to[1]};
    SetCorner(*part.sphere, partCorner, out);
}

void SetCorner(const TubeImpostor& tube, const float* corner, TubeCorner& out)
{
    const float* m = tube.frame;
    out = {{corner[0], corner[1]},
           {m[12], m[13], m[14]},
           {m[8], m[9], m[10]},
           {tube.r0, tube.r1, tube.length},
           {tube.colour[0], tube.colour[1], tube.colour[2], tube.colour[3]}};
}

void Attribute(GLuint location, GLint size, GLenum type, GLsizei stride, const void* first)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride, first);
}

// Each sets the program's attributes to the corners and returns how many it set.
GLuint SetAttributes(const SphereCorner* corners)
{
    constexpr GLsizei stride = sizeof(SphereCorner);
    Attribute(0, 2, GL_FLOAT, stride, corners->corner);
    Attribute(1, 4, GL_FLOAT, stride, corners->sphere);
    Attribute(2, 4, GL_UNSIGNED_BYTE, stride, corners->colour);
    return 3;
}

GLuint SetAttributes(const TubeCorner* corners)
{
    constexpr GLsizei stride = sizeof(TubeCorner);
    Attribute(0, 2, GL_FLOAT, stride, corners->corner);
    Attribute(1, 3, GL_FLOAT, stride, corners->origin);
    Attribute(2, 3, GL_FLOAT, stride, corners->axis);
    Attribute(3, 3, GL_FLOAT, stride, corners->shape);
    Attribute(4, 4, GL_UNSIGNED_BYTE, stride, corners->colour);
    return 5;
}

// The objects' quadrilaterals drawn by the program, in runs of a bounded number of objects, so that
// neither these corners nor Mesa's copy of them grow with the picture. The program is asked for
// only when there is something to draw, so that a context compiles none its pictures do not use.
template <class Corner, class Object>
void DrawQuadrilaterals(GLuint (*program)(), const Object* objects, std::size_t count)
{
    if (count == 0)
        return;
    constexpr std::size_t run = 2048;
    thread_local std::vector<Corner> corners(4 * run);
    UseProgram(program());
    const GLuint attributes = SetAttributes(corners.data());
    for (std::size_t first = 0; first < count; first += run) {
        const std::size_t n = std::min(run, count - first);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t k = 0; k < 4; ++k)
                SetCorner(objects[first + i], QuadCorners[k], corners[4 * i + k]);
        glDrawArrays(GL_QUADS, 0, GLsizei(4 * n));
    }
    // The attributes and the program left as the fixed pipeline finds them.
    for (GLuint i = 0; i < attributes; ++i)
        glDisableVertexAttribArray(i);
    glUseProgram(0);
}

}  // namespace

bool ImpostorsAvailable(unsigned kinds)
{
    return (!(kinds & SphereImpostors) || SphereProgram() != 0) && (!(kinds & TubeImpostors) || TubeProgram() != 0) &&
           (!(kinds & ThinTubeImpostors) || ThinTubeProgram() != 0);
}

bool ImpostorsCompiled(unsigned kinds)
{
    const auto has = [](const std::string& vertex, const std::string& fragment, const char* const* attributes) {
        return CurrentContextHasProgram(vertex.c_str(), fragment.c_str(), attributes);
    };
    return (!(kinds & SphereImpostors) || has(SphereVertexSource(), SphereFragmentSource(), SphereAttributes)) &&
           (!(kinds & TubeImpostors) || has(TubeVertexSource(), TubeFragmentSource(), TubeAttributes)) &&
           (!(kinds & ThinTubeImpostors) || has(ThinTubeVertexSource, ThinTubeFragmentSource, TubeAttributes));
}

void DrawSphereImpostors(const SpherePart* parts, std::size_t count)
{
    DrawQuadrilaterals<SphereCorner>(SphereProgram, parts, count);
}

void DrawTubeImpostors(const TubeImpostor* tubes, std::size_t count)
{
    DrawQuadrilaterals<TubeCorner>(TubeProgram, tubes, count);
}

void DrawThinTubeImpostors(const TubeImpostor* tubes, std::size_t count)
{
    DrawQuadrilaterals<TubeCorner>(ThinTubeProgram, tubes, count);
}
