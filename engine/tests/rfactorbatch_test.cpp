#include "engine_fixture.h"
#include "patterns.h"

#include "diffraction.h"
#include "interpreter.h"
#include "modification.h"
#include "parameters.h"
#include "rfactor.h"
#include "rfactorbatch.h"
#include "run.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ostream>
#include <vector>

struct rfactor_batch_case {
    const char* name;
    std::function<void()> setup;
};

void PrintTo(const rfactor_batch_case& c, std::ostream* out)
{
    *out << c.name;
}

namespace {

// The peak list with parts, temperature-factor arguments and multiplicities that differ from record
// to record, so that every lane's sums have something to get wrong.
void make_varied_peak_list()
{
    make_peak_list();
    clear_parts();
    for (int r = 0; r < static_cast<int>(reflections.size()); ++r) {
        reflection_record& record = reflections[r];
        record.s2 = 0.013 * (r + 1);
        a_parts[r] = 1.7 - 0.31 * r;
        b_parts[r] = 0.23 * r;
        record.multiplicity = static_cast<short>(2 + r % 3);
    }
    note_reflection_changes();
}

const double lane_values[rfactor_batch::lanes] = {0, 0.1, 0.7, 1.3, 2.9, 4.4, 5, 11.3};

// Prepares the batch and expects every lane to give the bits of the one-by-one evaluation at its
// temperature factor, with all lanes and with fewer, which the processor's vectors hold in each
// number of parts; and so the batch's evaluation at each value alone, with the intensities and the
// sum it leaves.
void expect_lanes_match_single_evaluations(rfactor_batch& batch)
{
    ASSERT_TRUE(batch.prepare());
    for (int count : {rfactor_batch::lanes, 1, 3, 5, 7}) {
        double r[rfactor_batch::lanes];
        batch.evaluate(lane_values, count, r);
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(lane_values[k]);
            tempfact = lane_values[k];
            const double single = calc_cost_rfactor(-1, 0);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(r[k]), std::bit_cast<std::uint64_t>(single));
            const std::vector<reflection_record> calculated = reflections;
            const double calculated_sum = calc_intensity_sum;
            for (int n = first_reflection; n <= last_reflection; ++n)
                reflections[n].i_calc = -1;
            calc_intensity_sum = -1;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(batch.evaluate_at(tempfact)), std::bit_cast<std::uint64_t>(single));
            for (int n = first_reflection; n <= last_reflection; ++n)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(reflections[n].i_calc),
                          std::bit_cast<std::uint64_t>(calculated[n].i_calc));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(calc_intensity_sum), std::bit_cast<std::uint64_t>(calculated_sum));
        }
    }
}

}  // namespace

class RFactorBatchTest : public EngineTest, public ::testing::WithParamInterface<rfactor_batch_case> {};

// Every lane gives the bits of the one-by-one evaluation at its temperature factor.
TEST_P(RFactorBatchTest, LanesMatchTheSingleEvaluation)
{
    make_varied_peak_list();
    GetParam().setup();
    rfactor_batch batch;
    expect_lanes_match_single_evaluations(batch);
}

// A batch keeps the groups and the lanes' temperature factors from one preparation to the next: what
// the variant changes in between is taken in all the same.
TEST_P(RFactorBatchTest, KeptGroupsFollowTheReflections)
{
    make_varied_peak_list();
    rfactor_batch batch;
    expect_lanes_match_single_evaluations(batch);
    GetParam().setup();
    expect_lanes_match_single_evaluations(batch);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, RFactorBatchTest,
    ::testing::Values(rfactor_batch_case{"plain", [] {}},
                      rfactor_batch_case{"weighted", [] { increase_large_2theta_contribution = 1; }},
                      rfactor_batch_case{"smoothed", [] { smooth_rfactors = 1; }},
                      rfactor_batch_case{"excluded",
                                         [] {
                                             reflections[2].include = 0;
                                             note_reflection_changes();
                                         }},
                      rfactor_batch_case{"observed",
                                         [] {
                                             reflections[0].i_obs *= 3;
                                             note_reflection_changes();
                                         }},
                      rfactor_batch_case{"background", [] { background = 4; }},
                      // Nothing calculated: every lane's R-factor is 100, smoothed or not. Weighted, the
                      // sum of the differences gives another value.
                      rfactor_batch_case{"nothingCalculated",
                                         [] {
                                             clear_parts();
                                             increase_large_2theta_contribution = 1;
                                         }},
                      rfactor_batch_case{"nothingCalculatedSmoothed",
                                         [] {
                                             clear_parts();
                                             smooth_rfactors = 1;
                                         }},
                      // The last group runs past the range and takes the record beyond as it stands.
                      rfactor_batch_case{"groupPastRange", [] { last_reflection = 3; }},
                      rfactor_batch_case{"fromSecondGroup", [] { first_reflection = 2; }}),
    [](const ::testing::TestParamInfo<rfactor_batch_case>& info) { return info.param.name; });

// More sets of temperature factors than a batch keeps, each asked for twice: the sets kept, those
// gathered anew and those whose place another set took all give the bits of the single evaluations.
TEST_F(RFactorBatchTest, ManySetsOfTemperatureFactors)
{
    make_varied_peak_list();
    rfactor_batch batch;
    ASSERT_TRUE(batch.prepare());
    for (int round = 0; round < 2; ++round)
        for (int set = 0; set < 200; ++set) {
            double b[rfactor_batch::lanes], r[rfactor_batch::lanes];
            for (int k = 0; k < rfactor_batch::lanes; ++k)
                b[k] = 0.01 * set + 0.5 * k;
            batch.evaluate(b, rfactor_batch::lanes, r);
            for (int k = 0; k < rfactor_batch::lanes; ++k) {
                tempfact = b[k];
                ASSERT_EQ(std::bit_cast<std::uint64_t>(r[k]), std::bit_cast<std::uint64_t>(calc_cost_rfactor(-1, 0)))
                    << "round " << round << ", set " << set << ", lane " << k;
            }
        }
}

// Where every group holds one reflection of the range, the first and the latest evaluation after a
// preparation keep their lanes' intensities: taken at one of their values, they are the bits that
// calculating them gives. Values of an evaluation in between, of an evaluation before the last
// preparation, or of groups of several reflections have none to take.
TEST_F(RFactorBatchTest, SingleGroupsKeepTheFirstAndLatestEvaluationsIntensities)
{
    make_varied_peak_list();
    rfactor_batch batch;
    double r[rfactor_batch::lanes];
    ASSERT_TRUE(batch.prepare());
    batch.evaluate(lane_values, rfactor_batch::lanes, r);
    EXPECT_FALSE(batch.take_intensities(lane_values[0]));

    for (int n = 0; n < static_cast<int>(reflections.size()); ++n)
        reflections[n].group = n;
    note_reflection_changes();
    ASSERT_TRUE(batch.prepare());
    batch.evaluate(lane_values, rfactor_batch::lanes, r);
    const double between[] = {0.2, 0.3, 0.4};
    batch.evaluate(between, 3, r);
    const double latest[] = {0.6, 0.8};
    batch.evaluate(latest, 2, r);
    std::vector<double> taken(std::begin(lane_values), std::end(lane_values));
    taken.insert(taken.end(), std::begin(latest), std::end(latest));
    for (double b : taken) {
        SCOPED_TRACE(b);
        tempfact = b;
        calc_cost_intensities();
        const std::vector<reflection_record> calculated = reflections;
        const double calculated_sum = calc_intensity_sum;
        for (reflection_record& record : reflections)
            record.i_calc = -1;
        calc_intensity_sum = -1;
        ASSERT_TRUE(batch.take_intensities(b));
        for (int n = first_reflection; n <= last_reflection; ++n)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(reflections[n].i_calc),
                      std::bit_cast<std::uint64_t>(calculated[n].i_calc));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(calc_intensity_sum), std::bit_cast<std::uint64_t>(calculated_sum));
    }
    for (double b : between)
        EXPECT_FALSE(batch.take_intensities(b));
    ASSERT_TRUE(batch.prepare());
    batch.evaluate(between, 3, r);
    EXPECT_FALSE(batch.take_intensities(lane_values[0]));
    EXPECT_FALSE(batch.take_intensities(latest[0]));
}

class RFactorBatchPatternTest : public KnownPatternTest {};

// The modification of a pattern changes observed intensities in place: a batch prepared before
// takes them in.
TEST_F(RFactorBatchPatternTest, ModifiedIntensitiesAreTakenIn)
{
    load_script(
        "set(cell,7.23,8.06,9.34,90,104.5,90)\nspacegroup(p21c)\nplaceatom(Sn,0,2a,0,0,0,0)\n"
        "placeatom(Cl,0,4e,0.21,0.34,0.12,0)\nloadpdiffexp(known.dif)\nset(cfweight,1)\n");
    run_script();
    rfactor_batch batch;
    expect_lanes_match_single_evaluations(batch);
    modify_pattern(40);
    expect_lanes_match_single_evaluations(batch);
}

TEST_F(RFactorBatchTest, OnlyPeakGroupsAreBatched)
{
    rfactor_batch batch;
    make_profile();
    EXPECT_FALSE(batch.prepare());
    reset_state();
    make_reflection_list();
    EXPECT_FALSE(batch.prepare());
    reset_state();
    make_peak_list();
    exp_intensity_sum = 0;
    EXPECT_FALSE(batch.prepare());
}
