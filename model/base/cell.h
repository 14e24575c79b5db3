// CCell: the unit cell of a structure, its standard uncertainties and the metrics derived from
// them. The Cartesian frame has a along x, b in the xy plane, c completing a right-handed set.
#pragma once

#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

class CCell : public CObject {
public:
    CCell() { Reset(); }
    virtual ~CCell() = default;

    // Every value undefined (-999), both matrices the identity, the flag clear.
    void Reset();
    void SetParameters(float a, float b, float c, float alpha, float beta, float gamma);
    // Fills the reciprocal constants, sines and cosines, volume and both matrices. FALSE, with
    // those left undefined and the matrices the identity, for a cell with a non-positive edge or
    // angles that span no volume.
    BOOL ComputeMetrics();
    // Stores the unclamped cosines and the volume only; -999 for a cell without a volume.
    float ComputeVolume();
    float ComputeVolumeEsd() const;
    bool IsComplete() const;

    // mode non-zero: fractional to Cartesian; 0: back. destination may be source.
    void VezavodCoordinates(const float* source, float* destination, int mode) const;
    float GetLength(float u, float v, float w) const;
    float GetDistanceEsd(const float* p1, const float* esd1, const float* p2, const float* esd2, float distance) const;
    double GetDSpacing(int h, int k, int l) const;
    double GetMaxAxisDSpacing() const;
    // system 1..7 as the crystal-system codes; axis 1..3 the unique axis of a monoclinic cell.
    bool FitsCrystalSystem(int system, int axis) const;

    // The orthogonalisation matrix for the given constants, without touching any cell. FALSE,
    // with the identity, when the constants span no volume.
    static BOOL BuildOrthogonalisationMatrix(float a, float b, float c, float alpha, float beta, float gamma,
                                             float* out);

    // Record 256 (whole 0: tag, length, version and the twelve constants; read from the version
    // word on, the caller having taken tag and length) or the 241-byte whole-object form of undo
    // snapshots (whole 1: every field as held).
    void SerializeRecord(CArchive& ar, int whole);

    float a, b, c;
    float alpha, beta, gamma;
    float esdA, esdB, esdC, esdAlpha, esdBeta, esdGamma;
    float aStar, bStar, cStar;
    float alphaStar, betaStar, gammaStar;
    float cosAlpha, cosBeta, cosGamma;
    float sinAlpha, sinBeta, sinGamma;
    float cosAlphaStar, cosBetaStar, cosGammaStar;
    float volume;
    float matrix[16];  // fractional to Cartesian
    float inverse[16];  // Cartesian to fractional
    int nonOrthogonal;  // 1 when an angle differs from 90 degrees by more than 0.1

private:
    void ClearDerived();
};
