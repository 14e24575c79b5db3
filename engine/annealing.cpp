#include "annealing.h"

#include "cellatoms.h"
#include "cost.h"
#include "model.h"
#include "moves.h"
#include "optimizer.h"
#include "parallel.h"
#include "parameterreport.h"
#include "parameters.h"
#include "protocol.h"
#include "random.h"
#include "randommoves.h"
#include "reporter.h"
#include "restart.h"
#include "results.h"
#include "rfactor.h"
#include "run.h"
#include "scattering.h"
#include "snapshots.h"
#include "textinput.h"
#include "workers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

double target_acceptance = 0.4;
int level_length = 100;
const double min_molecule_step_scale = 0.01;
const int replica_count = 8;
// Independent ladders solve more often than one as long, and four keep the workers busy; the
// measurements behind this and the settings below: docs/benchmarks.md, "The engine's search".
const int ladder_count = 4;
// The budget follows the job's optspeed through the level length (twice the steps for each step down).
int replica_rounds = 600;
const double replica_low_share = 0.001;
const double replica_high_share = 0.01;
const double polish_angles[3] = {120, 180, 240};
// Beside its turns, the polish tries shapes that hold most atoms; the turns bring back a small
// molecule's end group half a turn off, which the shapes, placed by a fit of all atoms alike, miss.
const int polish_shapes = 32;
const int polish_descent_steps = 1000;
const int polish_max_turns = 5;
// Every trial is brought down a short way first, and only the lowest go on to the full descent.
const int polish_screen_steps = 200;
const int polish_screened_kept = 16;
// Trials are made again only after a turn that lowered the cost by at least 1 %.
const double polish_least_gain = 0.01;
void (*restart_writer)(std::FILE* file, int kind) = write_restart;

namespace {

// The state of one run, in the order the restart file keeps it.
struct run_state {
    int step_number = 1;
    int open_retries = 0;
    int last_move = 0;
    int steps_made = 0;
    int accepted = 0;
    int level_step = 1;
    int finished_by_user = 0;
    int evaluation_kind = 1;  // 2: with intermediate quench
    int phase = 0;
    int automatic_start = 0;
    int percent = 0;
    int equilibration_length = 0;
    short reserved = 0;
    short equilibrating = 1;
    int step_limit = 0;
    double cost = 0;
    double previous_cost = 0;
    double cost_before_quench = 0;
    double control = 0;
    double last_random = 0;
    double deviation = 0;
    double rate = 0;
    double rfactor = 0;
    // Reheating (below): how often the run went back up, and the cost of the lowest end of a cycle.
    int reheats = 0;
    int lowest_held = 0;
    double lowest_cost = 0;
    // Runs with molecules: the share of the phase-0 limits their moves take (below).
    double molecule_scale = 1;
};

// A run that cools into a false minimum stays there: most of the late levels then change nothing.
// When the control parameter falls below the plan's end_share of tinit, the cycle is over; its end
// is kept when it is the lowest so far, and the run goes back up to reheat_share of tinit from the
// lowest end, reheats times; after the last cycle the lowest end cools on to tlimit.
struct cycle_plan {
    int reheats;
    double end_share, reheat_share;
};
// Free atoms decide their structure between 0.3 and 0.2 tinit.
constexpr cycle_plan free_atom_cycles{3, 0.06, 0.6};
// A molecule's levels take fewer moves than the target only below some 0.04 tinit (the automatic
// start puts tinit where nearly all of its widest moves are taken), and the answer's narrow basin
// holds below some 0.01 tinit: its cycles run between those, shorter and more of them.
constexpr cycle_plan molecule_cycles{10, 0.002, 0.04};

const cycle_plan& cycles_of_run()
{
    return molecule_count > 0 ? molecule_cycles : free_atom_cycles;
}

// Some false minima of free atoms draw every reheat back (lead sulphate's neutron pattern: lead
// and sulphur misplaced, all four cycles ending alike): a run of free atoms starts its second cycle
// afresh instead, from random places at tinit, and the lowest end of the two independent cycles
// goes on into the reheats. A molecule's random start would also need a random orientation and
// torsions: a run with molecules reheats from its first end.
bool second_cycle_afresh = false;

// The lowest end of a cycle: the atoms as a move's snapshot keeps them.
struct kept_configuration {
    int count = 0;
    std::vector<atom_record> atoms;
    std::vector<int> fix, molecule;
};
kept_configuration lowest;

// The atoms were changed outside a move: their cost, taken whole, becomes the accepted one.
double take_atoms_whole()
{
    note_atoms_changed();
    const double cost = full_cost();
    keep_accepted_cell();
    return cost;
}

void keep_atoms(kept_configuration& kept)
{
    kept.count = atom_count;
    kept.atoms.assign(atoms.begin(), atoms.begin() + atom_count);
    kept.fix.assign(fix_mask.begin(), fix_mask.begin() + atom_count);
    kept.molecule.assign(molecule_index.begin(), molecule_index.begin() + atom_count);
}

void put_atoms(const kept_configuration& kept)
{
    ensure_atom_room(kept.count + 1);
    for (int i = 0; i < kept.count; ++i)
        copy_atom_record(atoms[i], kept.atoms[i]);
    std::copy(kept.fix.begin(), kept.fix.end(), fix_mask.begin());
    std::copy(kept.molecule.begin(), kept.molecule.end(), molecule_index.begin());
    atom_count = kept.count;
}

// Moves at the current limits from a configuration of this cost, each kept when it does not raise
// the cost; returns the cost of the configuration it ends with, evaluated in full.
double descend(double cost, int steps)
{
    no_intermediate_quench = 1;
    double best = cost;
    double energy;
    for (int n = 0; n < steps; ++n) {
        const int moved = random_move();
        if (allow_molecules_on_special_pos)
            share_occupancies();
        const double c = calc_cost(moved, energy);
        if (c <= best) {
            best = c;
            keep_accepted_cell();
        } else {
            restore_previous_configuration();
        }
    }
    return full_cost();
}

// The first atom of each molecule whose shape the moves change, in the atoms' order.
std::vector<int> shape_changing_molecules()
{
    std::vector<int> firsts;
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].bond_count > 0 &&
            std::none_of(firsts.begin(), firsts.end(), [i](int m) { return molecule_index[m] == molecule_index[i]; }))
            firsts.push_back(i);
    std::erase_if(firsts, [](int first) { return !shape_may_change(first); });
    return firsts;
}

// The polish's trials for a molecule with these turnable bonds: each bond turned by each of the
// angles alone, and at every atom with more than one of them all of its bonds by half a turn
// together. The half turns together flip a planar group as a whole: a group of three such as a
// guanidine's, turned half a turn about its bond to the chain, puts its two other arms on each
// other's places, and their own half turns bring each arm's substituent round with it.
std::vector<std::vector<bond_turn>> polish_trials(const std::vector<std::array<int, 2>>& bonds)
{
    std::vector<std::vector<bond_turn>> trials;
    const int count = static_cast<int>(bonds.size());
    for (int b = 0; b < count; ++b)
        for (double angle : polish_angles)
            trials.push_back({{b, angle}});
    for (int a = 0; a < atom_count; ++a) {
        std::vector<bond_turn> at_atom;
        for (int b = 0; b < count; ++b)
            if (bonds[b][0] == a || bonds[b][1] == a)
                at_atom.push_back({b, 180});
        if (at_atom.size() > 1)
            trials.push_back(std::move(at_atom));
    }
    return trials;
}

// Runs with molecules: the answer's basin is narrow, and its torsions hold only in a narrow band of
// control parameters (some 0.002-0.004 tinit): above it they drift out even from the answer, below
// it they freeze. A cooling cycle passes that band once. Instead, once tinit is known, replicas of
// the configuration are kept at fixed control parameters spanning the band and above it; each in
// turn runs a level at its own, and neighbours exchange their configurations by the Metropolis rule,
// so that the cold ones keep what the warm ones find. After the rounds the lowest configuration seen
// cools on to tlimit.
struct replica {
    kept_configuration kept;
    double cost = 0;
    double control = 0;
    double molecule_scale = 1;
    int phase = 0;
    double temperature_factor = 0;  // the overall one, fitted as the replica's cost was
};
// A configuration of a ladder polished after its rounds.
struct polished_end {
    const char* which = "";
    double before = 0, cost = 0;
    int turns_kept = 0;
    kept_configuration kept;
};
// A ladder's replicas exchange among themselves only: it runs its rounds on its own, handing each
// out as soon as its last one is answered.
struct ladder {
    int rounds = 0;  // made
    int smoothing = 0;  // the R-factors' smoothing its levels take, off once a replica reached phase 3
    // The lowest configuration it saw at a level's end.
    int lowest_held = 0;
    double lowest_cost = 0;
    kept_configuration lowest;
    // While its tasks are out: how many, and their answers by place.
    int handed_out = 0;
    std::vector<std::string> answers;
    // Its polished ends, once its rounds are made and they are answered.
    std::vector<polished_end> polished;
};
struct replica_run {
    // Ladder after ladder, each coldest first; empty before they start and after the rounds.
    std::vector<replica> replicas;
    int current = 0;  // the replica in the atoms
    int swaps_tried = 0, swaps_taken = 0;
    std::vector<ladder> ladders;
    int next_ladder = 0;  // whose round is taken next
    bool ladders_out = false;  // every ladder handed out, since the run started or continued

    int ladder_total() const { return static_cast<int>(ladders.size()); }
};
replica_run replicas;
// Where a run is with its replicas. A fresh run with molecules plans them; one continued from a
// restart point written before replicas were kept goes on in cycles.
enum replica_stage : int { no_replicas, replicas_planned, replicas_kept, replicas_over };
replica_stage replica_stage_of_run = no_replicas;

bool replicas_running()
{
    return replica_stage_of_run == replicas_kept;
}

void write_kept(std::FILE* file, kept_configuration& kept)
{
    write_restart_integer(file, kept.count);
    write_restart_atoms(file, kept.atoms, kept.count);
    for (const std::vector<int>* list : {&kept.fix, &kept.molecule})
        for (int v : *list)
            write_restart_integer(file, v);
}

void read_kept(kept_configuration& kept)
{
    kept.count = restart_read_int(0, atom_capacity);
    read_restart_atoms(kept.atoms, kept.count);
    kept.fix.resize(kept.count);
    for (int& v : kept.fix)
        v = restart_read_int(0, 15);
    kept.molecule.resize(kept.count);
    for (int& v : kept.molecule)
        v = restart_read_int(0, molecule_count);
}

void write_run_state(std::FILE* file, const run_state& s)
{
    for (int v : {s.step_number, s.open_retries, s.last_move, s.steps_made, s.accepted, s.level_step,
                  s.finished_by_user, s.evaluation_kind, s.phase, s.automatic_start, s.percent, s.equilibration_length,
                  int{s.reserved}, int{s.equilibrating}, s.step_limit})
        write_restart_integer(file, v);
    for (double v :
         {s.cost, s.previous_cost, s.cost_before_quench, s.control, s.last_random, s.deviation, s.rate, s.rfactor})
        write_restart_real(file, v);
    write_restart_integer(file, s.reheats);
    write_restart_integer(file, s.lowest_held);
    write_restart_real(file, s.lowest_cost);
    if (s.lowest_held)
        write_kept(file, lowest);
    if (molecule_count == 0)
        return;
    write_restart_real(file, s.molecule_scale);
    write_restart_integer(file, replica_stage_of_run);
    if (!replicas_running())
        return;
    // The rounds the first ladder made: those of the only one in points written before ladders.
    for (int v : {static_cast<int>(replicas.replicas.size()), replicas.current, replicas.ladders[0].rounds,
                  replicas.swaps_tried, replicas.swaps_taken})
        write_restart_integer(file, v);
    for (replica& r : replicas.replicas) {
        for (double v : {r.cost, r.control, r.molecule_scale})
            write_restart_real(file, v);
        write_restart_integer(file, r.phase);
        write_kept(file, r.kept);
    }
    for (ladder& l : replicas.ladders) {
        for (int v : {l.rounds, l.smoothing, l.lowest_held})
            write_restart_integer(file, v);
        write_restart_real(file, l.lowest_cost);
        if (l.lowest_held)
            write_kept(file, l.lowest);
    }
    for (replica& r : replicas.replicas)
        write_restart_real(file, r.temperature_factor);
}

void write_solution_restart(const std::string& target, run_state& s)
{
    write_restart_file(target, 1, s.open_retries, [&s](std::FILE* file) { write_run_state(file, s); });
}

// While replicas are kept the control parameter column shows the coldest replica's.
void write_protocol_line(const run_state& s, int step)
{
    write_table_line(step, s.percent, s.cost, s.rfactor,
                     replicas_running() ? &replicas.replicas[0].control : &s.control);
}

void start_run(run_state& s, int step_limit)
{
    print_parameters();
    if (tlimit > 0)
        protocol_printf("Terminate optimization when controlparameter falls below : tlimit = %f\n", tlimit);
    else
        protocol_printf("Terminate optimization when maximum number of steps has been reached.\n");
    print_table_title("Global Optimization :\n\n");
    protocol_printf("   Steps    %% finished   costfunction   R-factor [%%]  controlparameter\n");
    if (weighs_rfactor())
        require_pattern();
    s.cost = full_cost();
    keep_accepted_cell();
    s.automatic_start = std::fabs(tinit) < 1e-8;
    if (s.automatic_start)
        tinit = 1.0;
    s.step_limit = step_limit;
    s.equilibration_length = static_cast<int>(equilsteps * degrees_of_freedom / optspeed);
    level_length = steps_per_level[0];
    s.control = tinit;
    s.rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    protocol_printf("\n");
    write_protocol_line(s, 0);
    write_inter_results(0, s.rfactor, s.cost, 0);
}

void next_step_in_new_level(run_state& s)
{
    s.accepted = 0;
    ++s.step_number;
    s.level_step = 1;
}

void keep_lowest(run_state& s)
{
    s.lowest_held = 1;
    s.lowest_cost = s.cost;
    keep_atoms(lowest);
}

void bring_back_lowest(run_state& s)
{
    put_atoms(lowest);
    s.cost = take_atoms_whole();
}

// The run goes back up to control and starts again from phase 0 with the widest moves.
void reheat_to(run_state& s, double control)
{
    s.control = control;
    s.phase = 0;
    s.molecule_scale = 1;
    level_length = steps_per_level[0];
}

// Whether the run cools in cycles: their end lies above tlimit.
bool cycles_apply()
{
    return cycles_of_run().end_share * tinit > tlimit;
}

// Whether the level just ended closes a cycle: the control parameter has fallen below the cycle's
// end.
bool cycle_over(const run_state& s)
{
    const cycle_plan& plan = cycles_of_run();
    return s.reheats <= plan.reheats && cycles_apply() && s.control <= plan.end_share * tinit;
}

// How far the run has come, in percent, on the logarithmic way of all its cycles: the first cools
// from tinit, each reheat adds the way from its control parameter down to the cycle's end again.
int percent_of_cycles(const run_state& s)
{
    const cycle_plan& plan = cycles_of_run();
    const double reheat_way = std::log(plan.reheat_share / plan.end_share);
    // A cycle started afresh comes down from tinit, further than a reheat.
    const double afresh_way = second_cycle_afresh ? std::log(1 / plan.reheat_share) : 0;
    const int reheats = std::min(s.reheats, plan.reheats);
    const double covered = std::log(tinit / s.control) + reheats * reheat_way + (reheats > 0 ? afresh_way : 0);
    return static_cast<int>(100 * covered / (std::log(tinit / tlimit) + plan.reheats * reheat_way + afresh_way));
}

void end_of_cycle(run_state& s)
{
    const bool lower = !s.lowest_held || s.cost < s.lowest_cost;
    if (lower)
        keep_lowest(s);
    const bool last = s.reheats == cycles_of_run().reheats;
    ++s.reheats;
    protocol_printf("\nCycle %d ended at costfunction %f, the lowest end %f.\n", s.reheats, s.cost, s.lowest_cost);
    if (s.reheats == 1 && second_cycle_afresh) {
        place_free_atoms_at_random();
        s.cost = take_atoms_whole();
        reheat_to(s, tinit);
        protocol_printf("Reheated from random atom positions to controlparameter %f.\n\n", s.control);
        return;
    }
    if (!lower)
        bring_back_lowest(s);
    if (last) {
        protocol_printf("Cooling on from the lowest end.\n\n");
        return;
    }
    reheat_to(s, cycles_of_run().reheat_share * tinit);
    protocol_printf("Reheated from the lowest end to controlparameter %f.\n\n", s.control);
}

// The replicas take the current configuration at control parameters spaced evenly on a logarithmic
// scale, the warmest first. Where their coldest would lie below tlimit the run cools in cycles.
void start_replicas(run_state& s)
{
    replicas = {};
    replica_stage_of_run = no_replicas;
    if (replica_low_share * tinit <= tlimit)
        return;
    replica_stage_of_run = replicas_kept;
    for (int ladder = 0; ladder < ladder_count; ++ladder)
        for (int i = 0; i < replica_count; ++i) {
            replica r;
            keep_atoms(r.kept);
            r.cost = s.cost;
            r.temperature_factor = tempfact;
            r.control = tinit * replica_low_share *
                        std::pow(replica_high_share / replica_low_share, static_cast<double>(i) / (replica_count - 1));
            replicas.replicas.push_back(std::move(r));
        }
    replicas.ladders.resize(ladder_count);
    for (ladder& l : replicas.ladders)
        l.smoothing = smooth_rfactors;
    replicas.current = static_cast<int>(replicas.replicas.size()) - 1;
    reheat_to(s, replicas.replicas.back().control);
    protocol_printf("\nReplicas: %d in %d ladders between controlparameters %f and %f.\n\n",
                    static_cast<int>(replicas.replicas.size()), ladder_count, replicas.replicas[0].control, s.control);
}

// A number in [0, 1) that follows from the run's seed and the three numbers given: the seeds of the
// replicas' tasks and the draws of their exchanges, so that a ladder's rounds do not depend on when
// the others' are answered.
double mixed_draw(int a, int b, int c)
{
    // splitmix64's step, each number mixed in after the last
    const auto mix = [](std::uint64_t x) {
        x += 0x9e3779b97f4a7c15ULL;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    };
    std::uint64_t x = mix(static_cast<std::uint32_t>(seed));
    for (int v : {a, b, c})
        x = mix(x ^ static_cast<std::uint32_t>(v));
    return static_cast<double>(x >> 11) * 0x1p-53;
}

// The neighbours of a ladder exchange, the warmest pair first.
void swap_neighbour_replicas(int l)
{
    replica* r = replicas.replicas.data() + static_cast<std::ptrdiff_t>(l) * replica_count;
    const int rounds = replicas.ladders[static_cast<std::size_t>(l)].rounds;
    for (int i = replica_count - 2; i >= 0; --i) {
        ++replicas.swaps_tried;
        if (swaps_replicas(mixed_draw(l, rounds, -1 - i), r[i].cost, r[i + 1].cost, r[i].control, r[i + 1].control)) {
            std::swap(r[i].kept, r[i + 1].kept);
            std::swap(r[i].cost, r[i + 1].cost);
            std::swap(r[i].temperature_factor, r[i + 1].temperature_factor);
            ++replicas.swaps_taken;
        }
    }
}

void take_replica(run_state& s, const replica& r)
{
    put_atoms(r.kept);
    tempfact = r.temperature_factor;
    s.cost = take_atoms_whole();
    s.control = r.control;
    s.molecule_scale = r.molecule_scale;
    s.phase = r.phase;
    level_length = steps_per_level[s.phase];
}

void set_molecule_limits(const run_state& s);

// Whether two kept configurations hold their atoms at the same places.
bool same_places(const kept_configuration& a, const kept_configuration& b)
{
    return a.count == b.count && std::equal(a.atoms.begin(), a.atoms.begin() + a.count, b.atoms.begin(),
                                            [](const atom_record& p, const atom_record& q) {
                                                return p.x == q.x && p.y == q.y && p.z == q.z;
                                            });
}

void try_move(run_state& s);

// The replicas' levels and the polishes of their ends run as tasks of a pool of workers, side by
// side. A task's answer follows from its bytes alone: it brings in the configuration it is given,
// evaluated in full, and the state that carries over from move to move is set from the task's
// context, its random numbers drawn from a sequence of its own. The context follows from the
// replicas and the rounds made, so that a round can be handed out before the report of the last
// one, and a run continued from that report hands it out alike.
struct task_context {
    int seed = 0;
    double temperature_factor = 0;
    short snapshot = 0;
    int smoothing = 0;
};

// The context of a ladder's task: its seed follows from the run's, the ladder, its rounds made and
// the task's place.
task_context task_context_for(int l, int place, double temperature_factor)
{
    const ladder& at = replicas.ladders[static_cast<std::size_t>(l)];
    const double draw = mixed_draw(l, at.rounds, place);
    return {1 + static_cast<int>(draw * (random_modulus - 2)), temperature_factor, snapshot_state, at.smoothing};
}

// What a task changes of the caller's state besides the atoms, which the caller brings in again
// after its tasks: kept while a task runs in the caller, when the pool has one worker.
class caller_state {
public:
    caller_state() = default;
    caller_state(const caller_state&) = delete;
    caller_state& operator=(const caller_state&) = delete;
    ~caller_state()
    {
        random_generator = generator_;
        seed = seed_;
        random_call_count = calls_;
        tempfact = temperature_factor_;
        snapshot_state = snapshot_;
        smooth_rfactors = smoothing_;
    }

private:
    subtractive_generator generator_ = random_generator;
    int seed_ = seed;
    int calls_ = random_call_count;
    double temperature_factor_ = tempfact;
    short snapshot_ = snapshot_state;
    int smoothing_ = smooth_rfactors;
};

void put_kept(task_bytes& bytes, const kept_configuration& kept)
{
    bytes.put(kept.count);
    bytes.put(kept.atoms);
    bytes.put(kept.fix);
    bytes.put(kept.molecule);
}

void get_kept(task_bytes& bytes, kept_configuration& kept)
{
    bytes.get(kept.count);
    bytes.get(kept.atoms);
    bytes.get(kept.fix);
    bytes.get(kept.molecule);
}

enum class task_kind : char { level, polish };
// Tasks are numbered by ladder, then by their place in it: a ladder has either a round's levels out
// or its polishes (at most two), never both.
const int tasks_per_ladder = replica_count;

// A replica's level: the answer is the cost and the configuration at its end, the moves taken and
// the overall temperature factor. Its steps are counted from its start, which evaluated the cost in
// full.
std::string level_task(task_bytes& in)
{
    run_state s;
    kept_configuration kept;
    in.get(s.control);
    in.get(s.molecule_scale);
    in.get(s.phase);
    get_kept(in, kept);
    put_atoms(kept);
    s.cost = take_atoms_whole();
    const int steps = steps_per_level[s.phase];
    for (int n = 0; n < steps; ++n, ++s.step_number)
        try_move(s);
    keep_atoms(kept);
    task_bytes out;
    out.put(s.cost);
    out.put(s.accepted);
    out.put(tempfact);
    put_kept(out, kept);
    return out.bytes();
}

// A configuration polished with the limits of a replica's moves: the answer is its cost before and
// after, the turns kept and the polished configuration.
std::string polish_task(task_bytes& in)
{
    run_state s;
    kept_configuration kept;
    in.get(s.molecule_scale);
    in.get(s.phase);
    get_kept(in, kept);
    put_atoms(kept);
    const double before = take_atoms_whole();
    current_atom_move_max = atom_move_max_by_phase[s.phase];
    set_molecule_limits(s);
    const polish_result polished = polish_turns(before);
    keep_atoms(kept);
    task_bytes out;
    out.put(before);
    out.put(polished.cost);
    out.put(polished.turns_kept);
    put_kept(out, kept);
    return out.bytes();
}

std::string run_task(const std::string& bytes)
{
    const caller_state caller;
    task_bytes in(bytes);
    task_kind kind{};
    task_context context;
    in.get(kind);
    in.get(context);
    seed = -context.seed;
    random_generator.filled = false;
    tempfact = context.temperature_factor;
    snapshot_state = context.snapshot;
    smooth_rfactors = context.smoothing;
    return kind == task_kind::level ? level_task(in) : polish_task(in);
}

// The workers live while the replicas and their polish run: one for each processor, as many as
// the ladders' levels at most.
std::unique_ptr<worker_pool> replica_workers;

worker_pool& workers()
{
    if (!replica_workers)
        replica_workers = std::make_unique<worker_pool>(workers_for(ladder_count * replica_count), run_task);
    return *replica_workers;
}

task_bytes task_start(task_kind kind, int l, int place, double temperature_factor)
{
    task_bytes bytes;
    bytes.put(kind);
    bytes.put(task_context_for(l, place, temperature_factor));
    return bytes;
}

// After its last round, the lowest configuration a ladder saw is polished with the limits of its
// coldest replica's moves; so is the coldest replica's own configuration where it is another. The
// replicas' lowest often lies in a false minimum while the coldest holds the answer's wide basin,
// which only the polish's turns bring down to the answer. The polishes run side by side with the
// other ladders' rounds.
void hand_out_polish(int l)
{
    ladder& at = replicas.ladders[static_cast<std::size_t>(l)];
    const replica& coldest = replicas.replicas[static_cast<std::size_t>(l * replica_count)];
    at.polished.clear();
    for (const kept_configuration* end : std::array<const kept_configuration*, 2>{&at.lowest, &coldest.kept}) {
        if (end == &at.lowest && !at.lowest_held)
            continue;
        if (end == &coldest.kept && at.lowest_held && same_places(coldest.kept, at.lowest))
            continue;
        const int place = static_cast<int>(at.polished.size());
        task_bytes input = task_start(task_kind::polish, l, place, coldest.temperature_factor);
        input.put(coldest.molecule_scale);
        input.put(coldest.phase);
        put_kept(input, *end);
        workers().submit(l * tasks_per_ladder + place, input.bytes());
        at.polished.emplace_back().which = end == &at.lowest ? "lowest" : "coldest";
    }
    at.handed_out = static_cast<int>(at.polished.size());
    at.answers.assign(at.polished.size(), {});
}

// When every ladder is polished, the lowest of their polished ends cools on from the coldest
// control parameter.
void end_replicas(run_state& s)
{
    protocol_printf("\nReplicas ended after %d rounds, %d of %d exchanges taken, the lowest %f.\n", replica_rounds,
                    replicas.swaps_taken, replicas.swaps_tried, s.lowest_cost);
    replica_workers.reset();
    int best_ladder = 0;
    std::size_t best = 0;
    for (int l = 0; l < replicas.ladder_total(); ++l) {
        ladder& at = replicas.ladders[static_cast<std::size_t>(l)];
        for (std::size_t k = 0; k < at.polished.size(); ++k) {
            const polished_end& end = at.polished[k];
            protocol_printf(
                "Replicas' %s of ladder %d polished by turns about its bonds: %d kept, costfunction %f to %f.\n",
                end.which, l + 1, end.turns_kept, end.before, end.cost);
            if (end.cost < replicas.ladders[static_cast<std::size_t>(best_ladder)].polished[best].cost)
                best_ladder = l, best = k;
        }
        smooth_rfactors = std::min(smooth_rfactors, at.smoothing);
    }
    polished_end& end = replicas.ladders[static_cast<std::size_t>(best_ladder)].polished[best];
    replica chosen = std::move(replicas.replicas[static_cast<std::size_t>(best_ladder * replica_count)]);
    chosen.kept = std::move(end.kept);
    protocol_printf("Cooling on from the %s of ladder %d.\n\n", end.which, best_ladder + 1);
    replicas = {};
    replica_stage_of_run = replicas_over;
    take_replica(s, chosen);
    s.reheats = cycles_of_run().reheats + 1;  // no cycles follow
}

// How far a run with replicas has come: its levels at the replicas' control parameters, then the
// logarithmic way from the coldest down to tlimit, each level of both counted alike.
int percent_of_replicas(const run_state& s)
{
    const double way_down = std::log(replica_low_share * tinit / tlimit) / std::log(1 / tparam);
    const double replica_levels = static_cast<double>(ladder_count) * replica_count * replica_rounds;
    double covered = replica_levels;
    if (replica_stage_of_run == replicas_planned) {
        covered = 0;
    } else if (replicas_running()) {
        covered = 0;
        for (const ladder& l : replicas.ladders)
            covered += static_cast<double>(l.rounds) * replica_count;
        covered *= static_cast<double>(ladder_count) / replicas.ladder_total();
    } else if (s.control < replica_low_share * tinit) {
        covered += std::log(replica_low_share * tinit / s.control) / std::log(1 / tparam);
    }
    return static_cast<int>(100 * covered / (replica_levels + way_down));
}

void end_of_level(run_state& s)
{
    if (s.equilibrating) {
        if (s.steps_made >= s.equilibration_length)
            s.equilibrating = 0;
        next_step_in_new_level(s);
        return;
    }
    s.rate = static_cast<double>(s.accepted) / level_length;
    s.deviation = s.rate - target_acceptance;
    if (s.automatic_start) {
        if (s.rate < min_start_acc_rate && s.control <= max_start_temperature) {
            s.control += 2.0;
            next_step_in_new_level(s);
            return;
        }
        s.automatic_start = 0;
        tinit = s.control;
        s.percent = 0;
    }
    if (replica_stage_of_run == replicas_planned) {
        start_replicas(s);
        if (replicas_running()) {
            next_step_in_new_level(s);
            return;
        }
    }
    if (molecule_count > 0)
        s.molecule_scale = molecule_step_scale_after_level(s.molecule_scale, s.rate);
    s.phase = phase_after_level(s.phase, s.deviation);
    if (s.phase == 3)
        smooth_rfactors = 0;
    level_length = steps_per_level[s.phase];
    s.control *= tparam;
    if (cycle_over(s))
        end_of_cycle(s);
    next_step_in_new_level(s);
}

// Looking for the finish request costs a system call, a good part of a small step: it is looked for
// on the step after a report (whose restart file Pelorin may answer at once) and otherwise at most
// every 20 milliseconds. Reading the clock shows in a small step too: it is read every stride-th
// step, the stride doubling while the clock has not moved between two readings and halving when
// more than 5 milliseconds went by, so that a request is still seen within some 25 milliseconds.
struct finish_watch {
    bool after_report = true;
    std::chrono::nanoseconds looked_at{};
    std::chrono::nanoseconds read_at{};
    int stride = 1;
    int steps_left = 0;  // until the clock is read
};
finish_watch finish_watch_state;
constexpr int max_clock_stride = 256;

// The time on the coarse monotonic clock: its few milliseconds' resolution is plenty for the watch's
// interval, and reading it costs a fraction of the fine clock's, which a small step feels.
std::chrono::nanoseconds coarse_now()
{
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) != 0)
        return std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

bool finish_requested()
{
    finish_watch& w = finish_watch_state;
    if (!w.after_report && --w.steps_left > 0)
        return false;
    const auto now = coarse_now();
    if (now == w.read_at)
        w.stride = std::min(2 * w.stride, max_clock_stride);
    else if (now - w.read_at > std::chrono::milliseconds(5))
        w.stride = std::max(w.stride / 2, 1);
    w.read_at = now;
    w.steps_left = w.stride;
    if (!w.after_report && now - w.looked_at < std::chrono::milliseconds(20))
        return false;
    w.after_report = false;
    w.looked_at = now;
    return file_exists("plfinish");
}

// The limits of a molecule's moves. The phase rule jumps between the wide limits of phases 1 and 2,
// whose moves near a molecule's decisive temperatures are almost all refused, and the narrow ones
// of phase 3; a molecule's limits follow the acceptance of the levels instead, in small steps.
void set_molecule_limits(const run_state& s)
{
    if (molecule_count == 0) {
        current_mol_move_max = mol_move_max_by_phase[s.phase];
        current_mol_rot_max = mol_rot_max_by_phase[s.phase];
        current_mol_part_rot_max = torsion_limit(s.phase);
        return;
    }
    current_mol_move_max = mol_move_max_by_phase[0] * s.molecule_scale;
    current_mol_rot_max = mol_rot_max_by_phase[0] * s.molecule_scale;
    current_mol_part_rot_max = torsion_limit(0) * s.molecule_scale;
}

// A restart point written before a molecule's limits followed the acceptance takes the share its
// phase's limits had.
double molecule_scale_of_phase(int phase)
{
    const double widest = mol_move_max_by_phase[0];
    return widest > 0 ? std::clamp(mol_move_max_by_phase[phase] / widest, min_molecule_step_scale, 1.0) : 1.0;
}

// One move at the run's limits and control parameter, kept or refused by the Metropolis rule.
void try_move(run_state& s)
{
    current_atom_move_max = atom_move_max_by_phase[s.phase];
    set_molecule_limits(s);
    s.previous_cost = s.cost;
    no_intermediate_quench = quench_steps[s.phase] == 0 ? 1 : 0;

    s.last_move = random_move();
    if (allow_molecules_on_special_pos)
        share_occupancies();
    bound_update_drift(s.step_number);
    double energy;
    if (snapshot_state == 2) {
        s.cost_before_quench = calc_cost(s.last_move, energy);
        s.cost = intermediate_quench(s.cost_before_quench, quench_steps[s.phase]);
        s.evaluation_kind = 2;
    } else {
        s.cost = calc_cost(s.last_move, energy);
        s.evaluation_kind = 1;
    }
    snapshot_state = static_cast<short>(s.evaluation_kind);

    s.last_random = random_unit();
    if (s.cost <= s.previous_cost || accepts_rise(s.last_random, -std::fabs(s.cost - s.previous_cost) / s.control)) {
        ++s.accepted;
        keep_accepted_cell();
    } else {
        if (s.evaluation_kind == 1) {
            restore_previous_configuration();
        } else {
            restore_best_configuration();
            if (weighs_rfactor()) {
                expand_cell();
                calc_structure_factors(-1, 1);
            }
        }
        s.cost = s.previous_cost;
    }
}

void make_move(run_state& s)
{
    try_move(s);
    if (!s.automatic_start)
        s.percent = replica_stage_of_run != no_replicas ? percent_of_replicas(s)
                    : cycles_apply()                    ? percent_of_cycles(s)
                                                        : percent_finished(s.control);

    if (finish_requested()) {
        write_solution_restart(finish_restart_name(), s);
        s.finished_by_user = 1;
    }
}

// The protocol line, the intermediate results and the restart point of the configuration in the
// atoms.
void write_report(run_state& s)
{
    if (symmetry_operator_count > 1 || wyckoff_count > 1)
        s.cost = full_cost();
    s.rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    write_protocol_line(s, s.step_number);
    write_inter_results(s.step_number, s.rfactor, s.cost, s.automatic_start ? 0 : s.percent);
    write_solution_restart("inter.rst", s);
    finish_watch_state.after_report = true;
    setup_cost(0);  // counts every atom's moves again
}

// The report of the step just made and the counters; a continued run starts here.
void report_and_count(run_state& s)
{
    // writestep 0 asks for no periodic reports.
    if (s.step_number > 0 && writestep > 0 && s.step_number % writestep == 0)
        write_report(s);

    ++s.steps_made;
    if (s.level_step == level_length) {
        end_of_level(s);
    } else {
        ++s.level_step;
        ++s.step_number;
    }
}

// Hands a ladder's next round out, the warmest replica first, or its polish after its last.
void hand_out_ladder(int l)
{
    ladder& at = replicas.ladders[static_cast<std::size_t>(l)];
    if (at.rounds == replica_rounds) {
        hand_out_polish(l);
        return;
    }
    for (int i = replica_count - 1; i >= 0; --i) {
        const replica& r = replicas.replicas[static_cast<std::size_t>(l * replica_count + i)];
        const int place = replica_count - 1 - i;
        task_bytes input = task_start(task_kind::level, l, place, r.temperature_factor);
        input.put(r.control);
        input.put(r.molecule_scale);
        input.put(r.phase);
        put_kept(input, r.kept);
        workers().submit(l * tasks_per_ladder + place, input.bytes());
    }
    at.handed_out = replica_count;
    at.answers.assign(replica_count, {});
}

// A ladder's round answered: each level ends as a level of the run does, on its replica's own move
// share and phase, the lowest configuration at a level's end is kept, the ladder's and the run's,
// and the neighbours exchange. The run counts every level's steps.
void end_ladder_round(run_state& s, int l)
{
    ladder& at = replicas.ladders[static_cast<std::size_t>(l)];
    for (int i = replica_count - 1; i >= 0; --i) {
        replica& r = replicas.replicas[static_cast<std::size_t>(l * replica_count + i)];
        task_bytes answer(at.answers[static_cast<std::size_t>(replica_count - 1 - i)]);
        int accepted = 0;
        const int steps = steps_per_level[r.phase];
        answer.get(r.cost);
        answer.get(accepted);
        answer.get(r.temperature_factor);
        get_kept(answer, r.kept);
        const double rate = static_cast<double>(accepted) / steps;
        r.molecule_scale = molecule_step_scale_after_level(r.molecule_scale, rate);
        r.phase = phase_after_level(r.phase, rate - target_acceptance);
        if (r.phase == 3)
            at.smoothing = 0;
        if (!at.lowest_held || r.cost < at.lowest_cost) {
            at.lowest_held = 1;
            at.lowest_cost = r.cost;
            at.lowest = r.kept;
        }
        if (!s.lowest_held || r.cost < s.lowest_cost) {
            s.lowest_held = 1;
            s.lowest_cost = r.cost;
            lowest = r.kept;
        }
        s.steps_made += steps;
        s.step_number += steps;
    }
    swap_neighbour_replicas(l);
    ++at.rounds;
}

void take_polished(ladder& at)
{
    for (std::size_t k = 0; k < at.polished.size(); ++k) {
        task_bytes answer(at.answers[k]);
        polished_end& end = at.polished[k];
        answer.get(end.before);
        answer.get(end.cost);
        answer.get(end.turns_kept);
        get_kept(answer, end.kept);
    }
}

// The ladders' rounds are taken in turn, each round of one ladder after the same round of the one
// before, so that the run's counts, reports and restart points follow from its seed alone; a ladder
// hands its next round out once its last is taken, while the workers go on with the others'. Once
// every ladder is polished, the lowest end cools on.
void run_replicas(run_state& s)
{
    std::vector<replica>& r = replicas.replicas;
    const int count = static_cast<int>(r.size());
    // A restart point written before the levels of a round ran side by side can lie within one: the
    // current replica's level, part made, ends there.
    if (replicas.current != count - 1) {
        keep_atoms(r[static_cast<std::size_t>(replicas.current)].kept);
        r[static_cast<std::size_t>(replicas.current)].cost = s.cost;
        replicas.current = count - 1;
    }
    // A run starting or continued hands every ladder out; the first of those with the fewest rounds
    // is taken first.
    if (!replicas.ladders_out) {
        replicas.ladders_out = true;
        for (int l = 0; l < replicas.ladder_total(); ++l) {
            hand_out_ladder(l);
            if (replicas.ladders[static_cast<std::size_t>(l)].rounds <
                replicas.ladders[static_cast<std::size_t>(replicas.next_ladder)].rounds)
                replicas.next_ladder = l;
        }
    }
    const int l = replicas.next_ladder;
    ladder& at = replicas.ladders[static_cast<std::size_t>(l)];
    while (at.handed_out > 0) {
        auto [task, answer] = workers().next_answer();
        ladder& answered = replicas.ladders[static_cast<std::size_t>(task / tasks_per_ladder)];
        answered.answers[static_cast<std::size_t>(task % tasks_per_ladder)] = std::move(answer);
        --answered.handed_out;
    }
    replicas.next_ladder = (l + 1) % replicas.ladder_total();
    if (at.rounds == replica_rounds) {
        take_polished(at);
        if (replicas.next_ladder == 0)
            end_replicas(s);
        return;
    }
    const int round_start = s.step_number;
    end_ladder_round(s, l);
    hand_out_ladder(l);
    s.accepted = 0;
    s.level_step = 1;
    s.percent = percent_of_replicas(s);
    if (writestep > 0 && s.step_number / writestep != round_start / writestep) {
        int shown = 0;
        for (int i = replica_count; i < count; i += replica_count)
            if (r[static_cast<std::size_t>(i)].cost < r[static_cast<std::size_t>(shown)].cost)
                shown = i;
        take_replica(s, r[static_cast<std::size_t>(shown)]);
        write_report(s);
    }
    if (finish_requested()) {
        write_solution_restart(finish_restart_name(), s);
        s.finished_by_user = 1;
    }
}

void continue_run(run_state& s)
{
    for (int* v : {&s.step_number, &s.open_retries, &s.last_move, &s.steps_made, &s.accepted, &s.level_step,
                   &s.finished_by_user, &s.evaluation_kind})
        *v = restart_read_int();
    s.phase = restart_read_int(0, 3);  // indexes the per-phase tables
    for (int* v : {&s.automatic_start, &s.percent, &s.equilibration_length})
        *v = restart_read_int();
    s.reserved = static_cast<short>(restart_read_int());
    s.equilibrating = static_cast<short>(restart_read_int());
    s.step_limit = restart_read_int();
    for (double* v : {&s.cost, &s.previous_cost, &s.cost_before_quench, &s.control, &s.last_random, &s.deviation,
                      &s.rate, &s.rfactor})
        *v = restart_read_real();
    // A restart point written before runs cooled in cycles ends here; such a run goes on as one
    // that has not yet ended a cycle.
    const bool cycles_written = restart_lines_left() > 0;
    s.reheats = cycles_written ? restart_read_int(0, cycles_of_run().reheats + 1) : 0;
    s.lowest_held = cycles_written ? restart_read_int(0, 1) : 0;
    s.lowest_cost = cycles_written ? restart_read_real() : 0;
    if (s.lowest_held)
        read_kept(lowest);
    s.molecule_scale = molecule_count > 0 && restart_lines_left() > 0 ? restart_read_real(min_molecule_step_scale, 1)
                                                                      : molecule_scale_of_phase(s.phase);
    // A restart point written before replicas were kept ends here: the run goes on in cycles.
    replica_stage_of_run = molecule_count > 0 && restart_lines_left() > 0
                               ? static_cast<replica_stage>(restart_read_int(no_replicas, replicas_over))
                               : no_replicas;
    if (replicas_running()) {
        // A point written before replicas ran in ladders holds one, its rounds those of the run and
        // its lowest the run's.
        const int ladders = restart_read_int(replica_count, ladder_count * replica_count) / replica_count;
        replicas.replicas.resize(static_cast<std::size_t>(ladders * replica_count));
        replicas.ladders.resize(static_cast<std::size_t>(ladders));
        replicas.current = restart_read_int(0, ladders * replica_count - 1);
        replicas.ladders[0].rounds = restart_read_int(0, replica_rounds);
        replicas.swaps_tried = restart_read_int(0);
        replicas.swaps_taken = restart_read_int(0, replicas.swaps_tried);
        for (replica& r : replicas.replicas) {
            r.cost = restart_read_real();
            r.control = restart_read_real(tlimit, 1e10);
            r.molecule_scale = restart_read_real(min_molecule_step_scale, 1);
            r.phase = restart_read_int(0, 3);
            read_kept(r.kept);
        }
        const bool in_ladders = restart_lines_left() > 0;
        for (ladder& l : replicas.ladders) {
            if (!in_ladders) {
                l.smoothing = smooth_rfactors;
                l.lowest_held = s.lowest_held;
                l.lowest_cost = s.lowest_cost;
                l.lowest = lowest;
                continue;
            }
            l.rounds = restart_read_int(0, replica_rounds);
            l.smoothing = restart_read_int(0, 1);
            l.lowest_held = restart_read_int(0, 1);
            l.lowest_cost = restart_read_real();
            if (l.lowest_held)
                read_kept(l.lowest);
        }
        for (replica& r : replicas.replicas)
            r.temperature_factor = in_ladders ? restart_read_real(0) : tempfact;
    }
    finish_run();
    release_restart_lines();
    open_protocol();
    print_parameters();
    protocol_printf("Global Optimization (Continued):\n\n");
    protocol_printf("   Steps    %% finished   costfunction   R-factor [%%]  controlparameter\n");
    // Replicas write their restart points between rounds, with every step counted.
    if (!replicas_running())
        report_and_count(s);
}

void end_run(run_state& s)
{
    if (allow_molecules_on_special_pos)
        share_occupancies();
    s.cost = full_cost();
    if (!s.finished_by_user)
        s.percent = 100;
    s.rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    write_inter_results(s.step_number - 1, s.rfactor, s.cost, s.percent);
    write_end_results(s.step_number - 1, s.rfactor, s.cost, s.percent);
    if (s.finished_by_user)
        protocol_printf("\nOptimization finished by user.\n");
    else if (tlimit > 0)
        protocol_printf("\nOptimization finished. Controlparameter has fallen below %f.\n", tlimit);
    else
        protocol_printf("\nOptimization finished. %d optimization steps have been performed.\n", s.step_limit);
    print_final_report("\nCostfunction after optimization:\n");
}

}  // namespace

bool accepts_rise(double draw, double exponent)
{
    // For exponent -y <= 0, exp(-y) <= 1 / (1 + y), and the library's exp lies within an ulp of
    // it: a draw above that bound by a margin far beyond both roundings is refused without the
    // exponential, as it would be with it. Most moves that raise the cost are refused so.
    if (exponent <= 0 && draw >= 1 / (1 - exponent) * (1 + 1e-12))
        return false;
    return draw < std::exp(exponent);
}

bool swaps_replicas(double draw, double colder_cost, double warmer_cost, double colder_control, double warmer_control)
{
    const double exponent = (colder_cost - warmer_cost) * (1 / colder_control - 1 / warmer_control);
    return exponent >= 0 || draw < std::exp(exponent);
}

int percent_finished(double control)
{
    // Every step reports its percentage, but the control parameter changes once a level: the
    // logarithms are taken again only when one of the three figures differs, bit for bit (1 / -0
    // is not 1 / +0), from the last call's.
    struct figures {
        std::uint64_t limit, control, start;
        bool operator==(const figures&) const = default;
    };
    static figures last{};
    static int percent = 0;
    static bool known = false;
    const figures now{std::bit_cast<std::uint64_t>(tlimit), std::bit_cast<std::uint64_t>(control),
                      std::bit_cast<std::uint64_t>(tinit)};
    if (!known || now != last) {
        percent = static_cast<int>(100 - 100 * (std::log(1 / tlimit) - std::log(1 / control)) /
                                             (std::log(1 / tlimit) - std::log(1 / tinit)));
        last = now;
        known = true;
    }
    return percent;
}

double torsion_limit(int phase)
{
    // A turn about a bond swings the far atoms as far as a turn of the whole molecule: with a fixed
    // limit the torsions freeze at the values the hot phases left, as a late turn of up to 135
    // degrees is almost always refused. The limit narrows as the rotation's does from phase 0.
    const double widest = mol_rot_max_by_phase[0];
    if (widest <= 0)
        return mol_part_rot_max;
    return mol_part_rot_max * std::min(mol_rot_max_by_phase[phase] / widest, 1.0);
}

double molecule_step_scale_after_level(double scale, double rate)
{
    const double factor = std::clamp(rate / target_acceptance, 0.5, 2.0);
    return std::clamp(scale * factor, min_molecule_step_scale, 1.0);
}

int phase_after_level(int phase, double deviation)
{
    if (deviation > 0 && deviation < 0.2)
        return 1;
    if (deviation > -0.3 && deviation <= 0)
        return 2;
    if (deviation <= -0.3)
        return 3;
    return phase;
}

void run_optimize(int step_limit, int continue_flag)
{
    const int kept_smoothing = smooth_rfactors;
    finish_watch_state = {};
    note_atoms_changed();
    run_state s;
    lowest = {};
    replicas = {};
    replica_workers.reset();
    replica_stage_of_run = molecule_count > 0 ? replicas_planned : no_replicas;
    second_cycle_afresh = free_atoms_only();
    if (continue_flag) {
        continue_run(s);
    } else {
        setup_cost(1);
        if (degrees_of_freedom == 0)
            stop("%sNothing may be moved.", "No optimization possible.\n");
        start_run(s, step_limit);
    }
    while (s.steps_made < s.step_limit && s.control > tlimit && !s.finished_by_user) {
        if (replicas_running()) {
            run_replicas(s);
            continue;
        }
        make_move(s);
        report_and_count(s);
    }
    replica_workers.reset();
    end_run(s);
    smooth_rfactors = kept_smoothing;
}

polish_result polish_turns(double given_cost)
{
    kept_configuration given, start, best;
    const std::vector<int> molecules = shape_changing_molecules();
    keep_atoms(given);
    int kept = 0;
    // A trial brought part of the way down, and its cost there.
    struct screened_trial {
        kept_configuration atoms;
        double cost;
    };
    std::vector<screened_trial> trials;
    for (bool lowered = true; lowered && kept < polish_max_turns;) {
        keep_atoms(start);
        double best_cost = descend(take_atoms_whole(), polish_descent_steps);
        const double rested_cost = best_cost;
        keep_atoms(best);
        lowered = false;
        // The change applied to the start and brought part of the way down.
        trials.clear();
        auto screen_change = [&](auto change) {
            put_atoms(start);
            change();
            if (allow_molecules_on_special_pos)
                share_occupancies();
            const double cost = descend(take_atoms_whole(), polish_screen_steps);
            keep_atoms(trials.emplace_back(screened_trial{{}, cost}).atoms);
        };
        for (int first : molecules) {
            for (const std::vector<bond_turn>& trial : polish_trials(turnable_bonds(first)))
                screen_change([&] { turn_bonds(first, trial); });
            put_atoms(start);
            for (const std::vector<std::array<double, 3>>& shape :
                 held_turn_shapes(molecule_torsion_tree(first), polish_shapes))
                screen_change([&] { place_molecule_shape(first, shape); });
        }
        // The lowest trials go on to rest; the lowest at rest is kept where it is the lowest.
        std::stable_sort(trials.begin(), trials.end(),
                         [](const screened_trial& a, const screened_trial& b) { return a.cost < b.cost; });
        const auto screened_end = trials.begin() + std::min<std::ptrdiff_t>(trials.size(), polish_screened_kept);
        for (auto trial = trials.begin(); trial != screened_end; ++trial) {
            put_atoms(trial->atoms);
            const double cost = descend(take_atoms_whole(), polish_descent_steps - polish_screen_steps);
            if (cost < best_cost) {
                best_cost = cost;
                keep_atoms(best);
                lowered = true;
            }
        }
        kept += lowered ? 1 : 0;
        put_atoms(best);
        lowered = lowered && best_cost < rested_cost * (1 - polish_least_gain);
    }
    // The cost evaluated in full follows the overall temperature factor fitted before, and a
    // configuration evaluated again after a descent can cost more than it did: the polish never
    // leaves one that costs more than the one it was given.
    const double cost = take_atoms_whole();
    if (cost <= given_cost)
        return {cost, kept};
    put_atoms(given);
    take_atoms_whole();
    return {given_cost, 0};
}

double intermediate_quench(double cost, int steps)
{
    keep_accepted_cell();
    if (steps < 1)
        return cost;
    current_atom_move_max = 1.5;
    current_mol_move_max = mol_move_max_quench;
    current_mol_rot_max = mol_rot_max_quench;
    current_mol_part_rot_max = mol_part_rot_max_quench;
    return descend(cost, steps);
}

void reset_annealing()
{
    target_acceptance = 0.4;
    level_length = 100;
    no_intermediate_quench = 1;
    incremental_update = 0;
    reset_snapshots();
}
