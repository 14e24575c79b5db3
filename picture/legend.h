// CLegend: the legend overlay of a structure picture (record 325).
#pragma once

#include "overlay.h"

#include "platform/core/object.h"

class CLegend : public CObject, public OverlaySettings {
    DECLARE_SERIAL(CLegend)
public:
    // The legend defaults of the settings store.
    CLegend();

    // Either overlay, screen rectangle included.
    void Copy(const OverlaySettings& other) { static_cast<OverlaySettings&>(*this) = other; }
    // Record 325, or with raw set its 64-byte payload alone.
    void Serialize(CArchive& ar, BOOL raw) { SerializeOverlay(ar, LegendTag, raw); }
    // The framework's serialisation stays the base's: the overlay is stored through its record.
    using CObject::Serialize;

    static constexpr LONG LegendTag = 325;
};
