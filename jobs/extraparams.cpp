#include "extraparams.h"

#include "model/base/recordfields.h"

IMPLEMENT_SERIAL(CDiff42ExtraParams, CObject, 0)

namespace {

constexpr LONG ExtraParamsTag = 389;
constexpr LONG ExtraParamsLength = 596;
constexpr LONG RecordVersion = 1;
constexpr UINT ReservedBytes = 216;

// One parameter: an int32 or a double field, with its default.
struct Parameter {
    LONG CDiff42ExtraParams::* integer;
    double CDiff42ExtraParams::* real;
    double defaultValue;
};

constexpr Parameter Int(LONG CDiff42ExtraParams::* field, double value)
{
    return {field, nullptr, value};
}
constexpr Parameter Real(double CDiff42ExtraParams::* field, double value)
{
    return {nullptr, field, value};
}

using P = CDiff42ExtraParams;

// In the order of the stored value block.
const Parameter Parameters[] = {
    Int(&P::molecules_flexible, 0),
    Real(&P::molecule_stiffness, 400),
    Real(&P::molecule_distortion_weight, 1),
    Real(&P::mol_move_max_0, 3),
    Real(&P::mol_move_max_1, 3),
    Real(&P::mol_move_max_2, 3),
    Real(&P::mol_move_max_3, 0.5),
    Real(&P::mol_rot_max_0, 270),
    Real(&P::mol_rot_max_1, 180),
    Real(&P::mol_rot_max_2, 90),
    Real(&P::mol_rot_max_3, 25),
    Real(&P::mol_part_rot_max, 270),
    Real(&P::mol_move_max_quench, 3),
    Real(&P::mol_rot_max_quench, 90),
    Real(&P::mol_part_rot_max_quench, 90),
    Real(&P::mol_move_max_ref_1, 0.1),
    Real(&P::mol_move_max_ref_2, 0.1),
    Real(&P::mol_rot_max_ref_1, 0.5),
    Real(&P::mol_rot_max_ref_2, 0.5),
    Real(&P::mol_part_rot_max_ref_1, 270),
    Real(&P::mol_part_rot_max_ref_2, 270),
    Real(&P::atom_move_max_0, 1.5),
    Real(&P::atom_move_max_1, 0.9),
    Real(&P::atom_move_max_2, 0.5),
    Real(&P::atom_move_max_3, 0.3),
    Real(&P::at_move_max_ref_1, 2.7),
    Real(&P::at_move_max_ref_2, 0.8),
    Int(&P::smooth_rfactors, 0),
    Real(&P::smooth_parameter, 3),
    Int(&P::check_peak_positions, 1),
    Real(&P::max_average_peak_dev, 0.05),
    Int(&P::peak_triangles, 0),
    Real(&P::step_size, 0.1),
    Real(&P::triangle_base_width, 0.15),
    Int(&P::increase_large_2theta_contribution, 0),
    Real(&P::point_of_inflection, 25),
    Real(&P::max_weight, 10),
    Int(&P::find_tinit_automatically, 0),
    Int(&P::min_start_acc_rate, 75),
    Real(&P::max_start_temperature, 10000),
    Int(&P::intermediate_quenches, 0),
    Int(&P::min_num_relaxsteps, 10),
    Real(&P::t_ref_phase_1, 0.0001),
    Real(&P::t_ref_phase_2, 0.00001),
    Int(&P::min_num_tsteps_0, 10),
    Int(&P::min_num_tsteps_1, 10),
    Int(&P::min_num_tsteps_2, 10),
    Int(&P::min_num_tsteps_3, 10),
    Real(&P::tparam, 0.9),
    Real(&P::tlimit, 0.001),
    Int(&P::equilsteps, 300),
    Int(&P::merge_reflections_Fhkl, 0),
    Int(&P::smooth_Fhkl_comparison, 0),
    Int(&P::use_precession_geometry, 0),
    Real(&P::precession_angle_alpha, 0),
    Int(&P::allow_molecules_on_special_pos, 1),
};

}  // namespace

CDiff42ExtraParams::CDiff42ExtraParams()
{
    SetDefaults();
}

void CDiff42ExtraParams::SetDefaults()
{
    for (const Parameter& p : Parameters) {
        if (p.integer)
            this->*p.integer = LONG(p.defaultValue);
        else
            this->*p.real = p.defaultValue;
    }
}

void CDiff42ExtraParams::SerializeRecord(CArchive& ar, BOOL wholeObject)
{
    if (!wholeObject) {
        if (ar.IsStoring()) {
            ar << ExtraParamsTag << ExtraParamsLength << RecordVersion;
        } else {
            LONG version;
            ar >> version;
        }
    }
    for (const Parameter& p : Parameters) {
        if (p.integer)
            TransferField(ar, this->*p.integer);
        else
            TransferField(ar, this->*p.real);
    }
    if (wholeObject)
        return;
    BYTE reserved[ReservedBytes] = {};
    if (ar.IsStoring())
        ar.Write(reserved, ReservedBytes);
    else if (ar.Read(reserved, ReservedBytes) != ReservedBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}
