#include "engine_fixture.h"

#include "annealing.h"
#include "parallel.h"
#include "workers.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The input with the process that answered it.
std::string answer_with_process(const std::string& input)
{
    if (input == "end")
        raise(SIGKILL);
    if (input == "hold")
        for (;;)
            pause();
    task_bytes answer;
    answer.put(getpid());
    answer.put(std::vector<char>(input.begin(), input.end()));
    return answer.bytes();
}

struct answered {
    pid_t process = 0;
    std::string input;
};

answered read_answer(const std::string& bytes)
{
    task_bytes answer(bytes);
    answered a;
    std::vector<char> input;
    answer.get(a.process);
    answer.get(input);
    a.input.assign(input.begin(), input.end());
    return a;
}

// The answers to the inputs, in their order, each input a task of its own.
std::vector<std::string> answers_of(worker_pool& pool, const std::vector<std::string>& inputs)
{
    for (std::size_t i = 0; i < inputs.size(); ++i)
        pool.submit(static_cast<int>(i), inputs[i]);
    std::vector<std::string> answers(inputs.size());
    while (pool.pending() > 0) {
        auto [task, answer] = pool.next_answer();
        answers[static_cast<std::size_t>(task)] = std::move(answer);
    }
    return answers;
}

}  // namespace

class WorkersTest : public EngineTest {};

// Every input is answered, in the inputs' order, by the workers (other processes, more of them than
// one) or, in a pool of one, by the caller.
TEST_F(WorkersTest, AnswersEveryInputInItsOrder)
{
    std::vector<std::string> inputs;
    for (int i = 0; i < 40; ++i)
        inputs.push_back(std::string(static_cast<std::size_t>(i) * 1000, static_cast<char>('a' + i % 26)));
    for (const int count : {1, 3}) {
        worker_pool pool(count, answer_with_process);
        for (int round = 0; round < 2; ++round) {
            const std::vector<std::string> answers = answers_of(pool, inputs);
            ASSERT_EQ(answers.size(), inputs.size());
            std::vector<pid_t> processes;
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                const answered a = read_answer(answers[i]);
                EXPECT_EQ(a.input, inputs[i]);
                if (std::find(processes.begin(), processes.end(), a.process) == processes.end())
                    processes.push_back(a.process);
            }
            if (count == 1) {
                EXPECT_EQ(processes, std::vector<pid_t>{getpid()});
            } else {
                EXPECT_GT(processes.size(), 1u);
                EXPECT_LE(processes.size(), 3u);
                EXPECT_EQ(std::find(processes.begin(), processes.end(), getpid()), processes.end());
            }
        }
    }
}

// A worker that ends while it holds a task stops the run at once, saying so, also while another
// worker is still busy with a task that would never end.
TEST_F(WorkersTest, WorkerEndingStopsTheRun)
{
    EXPECT_EXIT(
        {
            worker_pool pool(3, answer_with_process);
            answers_of(pool, {"a", "hold", "end", "b"});
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("A worker process of the optimization ended unexpectedly."), std::string::npos);
}

// A list in an answer whose length is more than the answer's bytes hold stops the run as an
// incomplete answer, before any room is made for it: whatever the length, also one whose bytes
// would wrap around the size of memory.
TEST_F(WorkersTest, ListLongerThanTheAnswerStopsTheRun)
{
    const std::size_t lengths[] = {3, std::numeric_limits<std::size_t>::max() / sizeof(int) + 3,
                                   std::numeric_limits<std::size_t>::max()};
    for (const std::size_t length : lengths) {
        task_bytes answer;
        answer.put(length);
        answer.put(7);
        answer.put(8);
        EXPECT_EXIT(
            {
                task_bytes read(answer.bytes());
                std::vector<int> list;
                read.get(list);
                std::exit(0);
            },
            ::testing::ExitedWithCode(EXIT_FAILURE), "")
            << length;
        EXPECT_NE(take_messages().find("!!! ERROR: A worker process of the optimization sent an incomplete answer."),
                  std::string::npos)
            << length;
    }
}

// A run confined to two processors (as by taskset) starts two workers for the ladders' levels, not
// one per processor of the machine.
TEST_F(WorkersTest, AsManyWorkersAsProcessorsTheRunMayUse)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 3)
        GTEST_SKIP() << "needs three processors to tell two from all";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    // A fresh process, which counts its processors once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            sched_setaffinity(0, sizeof two, &two);
            std::_Exit(workers_for(ladder_count * replica_count));
        },
        ::testing::ExitedWithCode(2), "");
}

TEST(ProcessorQuota, ProcessorsOfAControlGroupQuota)
{
    struct Case {
        const char* cpu_max;
        int processors;
        int allowed;
    };
    const Case cases[] = {
        {"max 100000", 8, 8},   {"200000 100000", 8, 2}, {"150000 100000", 8, 2},
        {"50000 100000", 8, 1}, {"900000 100000", 4, 4}, {"", 8, 8},
        {"garbage", 8, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quota_processors(c.cpu_max, c.processors), c.allowed) << c.cpu_max;
}
