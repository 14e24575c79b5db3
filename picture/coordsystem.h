// CCoordSystem: the coordinate-system overlay of a structure picture (record 326). It keeps the
// legend's fields and operations.
#pragma once

#include "overlay.h"

#include "platform/core/object.h"

class CCoordSystem : public CObject, public OverlaySettings {
    DECLARE_SERIAL(CCoordSystem)
public:
    // The coordinate-system defaults of the settings store.
    CCoordSystem();

    void Copy(const OverlaySettings& other) { static_cast<OverlaySettings&>(*this) = other; }
    // Record 326, or with raw set its 64-byte payload alone.
    void Serialize(CArchive& ar, BOOL raw) { SerializeOverlay(ar, CoordSystemTag, raw); }
    // The framework's serialisation stays the base's: the overlay is stored through its record.
    using CObject::Serialize;

    static constexpr LONG CoordSystemTag = 326;
};
