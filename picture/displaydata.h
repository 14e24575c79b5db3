// CDisplayData: the picture settings a structure carries with it (orientation, enlargement,
// model, effects, lighting, colour differentiation, resolutions), records 336 and 337. A new
// object takes the program defaults of the settings store, except the orientation, the
// enlargement, the camera distance, the shift, the radius factor and the colour criterion, which
// every new structure starts with afresh.
#pragma once

#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

class CDisplayData : public CObject {
    DECLARE_SERIAL(CDisplayData)
public:
    CDisplayData();

    void Copy(const CDisplayData& other) { *this = other; }
    // Record 336 (on loading the caller has taken tag and length). With raw set: its payload
    // without head and version, then the 27 Wyckoff colours, the form of undo snapshots.
    void Serialize(CArchive& ar, BOOL raw);
    // The framework's serialisation stays the base's: the settings are stored through records.
    using CObject::Serialize;
    // Record 337, the Wyckoff colours, in the same way.
    void SerializeExtra(CArchive& ar);

    static constexpr LONG DisplayTag = 336;
    static constexpr LONG WyckoffTag = 337;

    float orientation[16];  // rotation of the picture, column-major
    float rotationCentre[3];  // Cartesian (Å)
    float enlargement;  // cm on paper per Å
    float cameraDistance;  // cm, for the central projection
    float shift[2];  // cm
    float radiusFactor;  // multiplies every atom radius
    float ellipsoidProbability;  // percent
    float ellipsoidHatchDistance;  // Å
    float stereoDistance;  // cm between the two pictures
    float stereoAngle;  // degrees
    float depthCueingIntensity;  // RGB units per Å
    float frontEmphasizing;  // mm
    float bondTapering;
    float shadingEdge;  // mm
    float lightIntensity;
    float lightVector[3];
    float ligandFactor;  // polyhedron drawing factor
    COLORREF backgroundColour;
    COLORREF oxidationColours[13];  // oxidation numbers -4 to +8
    COLORREF occupationColours[11];  // tenths of occupation, then exactly 1
    COLORREF symmetryColours[48];  // by operator of the space group
    COLORREF bravaisColours[4];  // by centring translation
    COLORREF cellColours[2];  // normal, highlighted
    COLORREF wyckoffColours[27];  // letters a to z, then alpha
    SHORT model;  // 1 wires, 2 ball-and-stick, 3 space-filling
    SHORT colourCriterion;  // 0 standard, 1 charge, 2 occupancy, 3 operator, 4 centring,
        // 5 cell translation, 6 Wyckoff position
    SHORT mixedSiteStyle;  // 0 representative, 1 mixed colour, 2 sectors, 3 concentric disks
    SHORT ellipsoidFlags;
    SHORT ellipsoidHatchNumber;
    signed char cellRange[6];  // highlighted cells: minimum along a, b, c, then maximum
    BYTE centralProjection;
    BYTE depthCueing;
    BYTE lighting;
    BYTE stereo;
    BYTE blackOnWhite;
    BYTE coordSystemShown;
    BYTE ellipsoidsShown;
    BYTE legendShown;
    BYTE axesShown;
    BYTE polyhedronBondsShown;
    BYTE backFaceDarkening;
    BYTE rendered;  // 1 OpenGL picture, 0 GDI picture
    BYTE superimposeMode;  // 0 none, 1 transparent, 2 opaque
    BYTE sticks;
    float stickRadius;  // Å
    float superimposeFactor;
    float ambientLight[3];
    float diffuseLight[3];
    float specularLight[3];
    SHORT resolutions[4];  // atom mode, fixed atom resolution, bond mode, fixed bond resolution

private:
    void SerializePayload(CArchive& ar);
    void SerializeWyckoffColours(CArchive& ar);
};
