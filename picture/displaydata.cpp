/*
 * Fills a structure's picture settings from the program's settings and moves them to and from an
 * archive. The constructor copies the values, so a later change of the program's settings does not
 * reach an existing object. Storing and loading run through the same two payload functions, which
 * keeps the order of the fields identical in both directions. The Wyckoff colours form a payload
 * of their own, written as a separate record or, in raw form, directly behind the rest.
 */
#include "displaydata.h"

#include "model/base/conf.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_SERIAL(CDisplayData, CObject, 0)

namespace {

// The length counts the version and the payload: 4 + 546 bytes. A field added to SerializePayload
// or resized there changes this number.
constexpr LONG DisplayRecordLength = 550;
// 27 colours of 4 bytes make 108, and the version adds 4.
constexpr LONG WyckoffRecordLength = 112;
constexpr LONG RecordVersion = 1;

// Both arrays must have the same element type and length, so a size changed on one side only fails
// to compile.
template <typename T, size_t N>
void CopyValues(T (&to)[N], const T (&from)[N])
{
    std::copy(std::begin(from), std::end(from), to);
}

}  // namespace

CDisplayData::CDisplayData()
{
    const auto& d = theConf.Display;
    std::fill(std::begin(orientation), std::end(orientation), 0.0f);
    // Elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so the picture starts
    // unrotated.
    for (int i = 0; i < 16; i += 5)
        orientation[i] = 1;
    std::fill(std::begin(rotationCentre), std::end(rotationCentre), 0.0f);
    enlargement = 0.5f;
    cameraDistance = 30;
    shift[0] = shift[1] = 0;
    radiusFactor = 1;
    // Settings outside the range are brought to its nearest end, here and in the clamped lines
    // below: a probability of 120 becomes 100. Values copied without a clamp are taken as they
    // stand.
    ellipsoidProbability = std::clamp(d.Ellipsoids.Probability, 0.0f, 100.0f);
    ellipsoidHatchDistance = d.Ellipsoids.HatchDistance;
    stereoDistance = d.Stereo.Distance;
    stereoAngle = d.Stereo.Angle;
    depthCueingIntensity = std::clamp(d.DepthCueing.Intensity, -64.0f, 64.0f);
    frontEmphasizing = std::clamp(d.FrontEmphasizing, 0.0f, 1.0f);
    bondTapering = std::clamp(d.BondTapering, 0.0f, 1.0f);
    shadingEdge = std::clamp(d.ShadingEdge, 0.0f, 4.0f);
    lightIntensity = std::clamp(d.Lighting.Intensity, 0.0f, 1.0f);
    CopyValues(lightVector, d.Lighting.Source);
    ligandFactor = theConf.Polyhedra.LigandFactor;
    backgroundColour = d.BackgroundColor;
    CopyValues(oxidationColours, d.ColorDiffOx);
    CopyValues(occupationColours, d.ColorDiffOcc);
    CopyValues(symmetryColours, d.ColorDiffSym);
    CopyValues(bravaisColours, d.ColorDiffBrav);
    CopyValues(cellColours, d.ColorDiffCell);
    CopyValues(wyckoffColours, d.ColorDiffWyck);
    model = d.Model;
    colourCriterion = 0;
    mixedSiteStyle = d.ColorDifferentiation.MixedSites;
    ellipsoidFlags = d.Ellipsoids.Options;
    ellipsoidHatchNumber = d.Ellipsoids.HatchLines;
    for (int i = 0; i < 6; ++i)
        cellRange[i] = static_cast<signed char>(d.ColorDiffCellRange[i]);
    centralProjection = theConf.Perspective;
    depthCueing = d.DepthCueing.On;
    lighting = d.Lighting.On;
    stereo = d.Stereo.On;
    blackOnWhite = BYTE(d.ScreenBlackOnWhite);
    coordSystemShown = theConf.CoordSystem.Show;
    ellipsoidsShown = d.Ellipsoids.On;
    legendShown = theConf.Legend.Show;
    axesShown = d.ShowAxes;
    polyhedronBondsShown = BYTE(theConf.Polyhedra.ShowBonds);
    backFaceDarkening = BYTE(theConf.Polyhedra.BackFaceDarkening);
    rendered = d.Rendering;
    superimposeMode = d.SuperImpose.Mode;
    sticks = d.Sticks.On;
    stickRadius = d.Sticks.Radius;
    superimposeFactor = d.SuperImpose.Factor;
    CopyValues(ambientLight, d.AmbientLight);
    CopyValues(diffuseLight, d.DiffuseLight);
    CopyValues(specularLight, d.SpecularLight);
    // Mode and value alternate, atoms first and then bonds; the archive keeps the four in this
    // order.
    resolutions[0] = d.Resolutions.AtomMode;
    resolutions[1] = d.Resolutions.AtomValue;
    resolutions[2] = d.Resolutions.BondMode;
    resolutions[3] = d.Resolutions.BondValue;
}

void CDisplayData::Serialize(CArchive& ar, BOOL raw)
{
    // Raw data carries no tag, length or version, so it can only be read back by a raw call with
    // the same field layout.
    if (raw) {
        SerializePayload(ar);
        SerializeWyckoffColours(ar);
        return;
    }
    if (ar.IsStoring()) {
        ar << DisplayTag << DisplayRecordLength << RecordVersion;
    } else {
        LONG version;
        // Tag and length are already consumed, so the version comes next. It is read to step past
        // its 4 bytes; the layout read below does not depend on it.
        ar >> version;
    }
    SerializePayload(ar);
}

// An object for which this is not called on loading keeps the Wyckoff colours that its constructor
// took from the settings.
void CDisplayData::SerializeExtra(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WyckoffTag << WyckoffRecordLength << RecordVersion;
    } else {
        LONG version;
        ar >> version;
    }
    SerializeWyckoffColours(ar);
}

// The order of the transfers is the stored format. Exchanging two of them would still give the
// right length but put values into the wrong fields of existing data.
void CDisplayData::SerializePayload(CArchive& ar)
{
    TransferField(ar, orientation);
    TransferField(ar, rotationCentre);
    for (float* v : {&enlargement, &cameraDistance, &shift[0], &shift[1], &radiusFactor, &ellipsoidProbability,
                     &ellipsoidHatchDistance, &stereoDistance, &stereoAngle, &depthCueingIntensity, &frontEmphasizing,
                     &bondTapering, &shadingEdge, &lightIntensity})
        TransferField(ar, *v);
    TransferField(ar, lightVector);
    TransferField(ar, ligandFactor);
    TransferField(ar, backgroundColour);
    TransferField(ar, oxidationColours);
    TransferField(ar, occupationColours);
    TransferField(ar, symmetryColours);
    TransferField(ar, bravaisColours);
    TransferField(ar, cellColours);
    // The Wyckoff colours, declared between the cell colours and this range, are left out here
    // because they have their own payload.
    TransferField(ar, cellRange);
    for (SHORT* v : {&model, &colourCriterion, &mixedSiteStyle, &ellipsoidFlags, &ellipsoidHatchNumber})
        TransferField(ar, *v);
    for (BYTE* v :
         {&centralProjection, &depthCueing, &lighting, &stereo, &blackOnWhite, &coordSystemShown, &ellipsoidsShown,
          &legendShown, &axesShown, &polyhedronBondsShown, &backFaceDarkening, &rendered, &superimposeMode, &sticks})
        TransferField(ar, *v);
    TransferField(ar, stickRadius);
    TransferField(ar, superimposeFactor);
    TransferField(ar, ambientLight);
    TransferField(ar, diffuseLight);
    TransferField(ar, specularLight);
    TransferField(ar, resolutions);
}

void CDisplayData::SerializeWyckoffColours(CArchive& ar)
{
    TransferField(ar, wyckoffColours);
}
