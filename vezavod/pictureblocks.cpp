/*
 * Fills the picture's settings blocks with default values written at fixed byte offsets. The three
 * functions are independent: each one zeroes its block first, so earlier content does not matter
 * and bytes that no later line sets stay 0. The legend and the coordinate system go through one
 * helper and differ only in the values passed.
 */
#include "pictureblocks.h"

#include <cstring>

namespace {

// The legend and the coordinate system share one shape: two 16-bit switches, five floats, the
// colour, the face name and a last 32-bit value.
template <UINT N>
void SetOverlay(PlainBytes<N>& block, WORD first, WORD second, const float (&values)[5])
{
    std::memset(block.bytes, 0, N);
    block.SetWord16At(0, first);
    block.SetWord16At(2, second);
    for (UINT i = 0; i < 5; ++i)
        block.SetFloatAt(4 + 4 * i, values[i]);
    block.SetInt32At(24, -1);  // automatic colour
    // Five bytes leave out the terminator; the zero after the name comes from the memset above.
    std::memcpy(block.bytes + 28, "Arial", 5);
}

}  // namespace

void SetDefaultLegend(LegendBlock& legend)
{
    SetOverlay(legend, 0, 4, {-0.05f, 0.05f, 0.2f, 0.4f, 0.05f});
}

void SetDefaultCoordSystem(CoordSystemBlock& coordSystem)
{
    SetOverlay(coordSystem, 128, 1, {1.5f, -1.5f, 1.0f, 0.4f, 0.01f});
}

void SetDefaultDisplayData(DisplayDataBlock& display)
{
    std::memset(display.bytes, 0, DisplayDataBlock::size);
    // The diagonal of four rows of four floats: bytes 0, 20, 40 and 60.
    for (UINT i = 0; i < 4; ++i)
        display.SetFloatAt(4 * (5 * i), 1.0f);  // the identity matrix
    struct Value {
        UINT at;
        float value;
    };
    // Offsets such as 494 are not multiples of 4; SetFloatAt stores byte by byte, so they need no
    // alignment.
    static const Value floats[] = {
        {76, 0.5f},   {80, 30.0f}, {92, 1.0f},  {96, 50.0f}, {100, 0.01f}, {104, 12.0f}, {108, 6.0f},
        {112, 10.0f}, {140, 1.0f}, {144, 1.0f}, {494, 0.1f}, {498, 0.5f},  {502, 0.3f},  {506, 0.3f},
        {510, 0.3f},  {514, 0.8f}, {518, 0.8f}, {522, 0.8f}, {526, 1.0f},  {530, 1.0f},  {534, 1.0f},
    };
    for (const Value& v : floats)
        display.SetFloatAt(v.at, v.value);
    std::memset(display.bytes + 152, 0xFF, 464 - 152);
    display.SetWord16At(470, 2);
    display.SetWord16At(478, 4);
    display.bytes[485] = 1;
    display.bytes[487] = 1;
    display.SetWord16At(540, 20);
    display.SetWord16At(544, 20);
}
