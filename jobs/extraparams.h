// CDiff42ExtraParams: the expert parameters of the engine. A job holds at most one; without it
// the engine runs with its own defaults. Every field bears its engine keyword.
#pragma once

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CDiff42ExtraParams : public CObject {
    DECLARE_SERIAL(CDiff42ExtraParams)
public:
    CDiff42ExtraParams();
    CDiff42ExtraParams(const CDiff42ExtraParams&) = default;
    CDiff42ExtraParams& operator=(const CDiff42ExtraParams&) = default;

    void SetDefaults();
    // The 376-byte value block. wholeObject FALSE: record 389, with tag, length and version
    // before it and 216 zero bytes after it on store; on load the version first and the 216
    // bytes skipped.
    void SerializeRecord(CArchive& ar, BOOL wholeObject);

    // Appends one "set(keyword,value)" line per parameter that differs from its default (the
    // placement switch whenever it is on); returns the lines appended.
    int WriteSetLines(CStringArray& lines) const;
    // Takes a job script's "set(name,value)" line when the name is a parameter's keyword, in any
    // case; FALSE, nothing changed, otherwise or without exactly two arguments.
    BOOL ReadSetLine(const char* text);
    // Appends "> description = value" lines (CR LF ended) for the changed parameters, the job's
    // overall temperature factor (when set) and initial annealing parameter (when not 0.5) in
    // their places; returns the lines appended.
    int ListChangedSettings(CStringArray& lines, double tempFactor, double tInit) const;

    LONG allow_molecules_on_special_pos;
    LONG molecules_flexible;
    double molecule_stiffness;
    double molecule_distortion_weight;
    double mol_move_max_0;
    double mol_move_max_1;
    double mol_move_max_2;
    double mol_move_max_3;
    double mol_rot_max_0;
    double mol_rot_max_1;
    double mol_rot_max_2;
    double mol_rot_max_3;
    double mol_part_rot_max;
    double mol_move_max_quench;
    double mol_rot_max_quench;
    double mol_part_rot_max_quench;
    double mol_move_max_ref_1;
    double mol_move_max_ref_2;
    double mol_rot_max_ref_1;
    double mol_rot_max_ref_2;
    double mol_part_rot_max_ref_1;
    double mol_part_rot_max_ref_2;
    double atom_move_max_0;
    double atom_move_max_1;
    double atom_move_max_2;
    double atom_move_max_3;
    double at_move_max_ref_1;
    double at_move_max_ref_2;
    LONG smooth_rfactors;
    double smooth_parameter;
    LONG check_peak_positions;
    double max_average_peak_dev;
    LONG peak_triangles;
    double step_size;
    double triangle_base_width;
    LONG increase_large_2theta_contribution;
    double point_of_inflection;
    double max_weight;
    LONG merge_reflections_Fhkl;  // bit 0 Friedel pairs, bit 1 symmetry equivalents
    LONG smooth_Fhkl_comparison;
    LONG use_precession_geometry;
    double precession_angle_alpha;
    LONG find_tinit_automatically;
    LONG min_start_acc_rate;
    double max_start_temperature;
    LONG intermediate_quenches;
    LONG min_num_relaxsteps;
    double t_ref_phase_1;
    double t_ref_phase_2;
    LONG min_num_tsteps_0;
    LONG min_num_tsteps_1;
    LONG min_num_tsteps_2;
    LONG min_num_tsteps_3;
    double tparam;
    double tlimit;
    LONG equilsteps;
};
