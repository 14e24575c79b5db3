#include "engine_fixture.h"

#include "configuration.h"
#include "parameterreport.h"
#include "parameters.h"
#include "reporter.h"

#include <algorithm>
#include <sstream>
#include <string>

class ParameterReportTest : public EngineTest {
protected:
    void TearDown() override
    {
        std::fill(dumscatter_xray, dumscatter_xray + 9, 0.0);
        EngineTest::TearDown();
    }

    static std::string report_text()
    {
        open_protocol();
        print_parameters();
        finish_run();
        return read_file("job.pro");
    }

    static std::string between(const std::string& text, const std::string& first, const std::string& last)
    {
        const std::size_t start = text.find(first);
        const std::size_t end = text.find(last, start);
        return start == std::string::npos || end == std::string::npos ? ""
                                                                      : text.substr(start, end + last.size() - start);
    }
};

// Each coefficient gets 5 decimals less the integer part of |log10|, one less when negative.
TEST_F(ParameterReportTest, XrayCoefficientsOfTheChargeUsed)
{
    set_parameter({"set", "cell", "6", "6", "6", "90", "90", "90"});
    set_parameter({"set", "dumscatter", "12.345", "0.1234", "0", "0", "1", "0", "0", "0", "0"});
    dumscatter_xray[2] = -2.5;
    set_parameter({"set", "cfweight", "1"});
    new_atoms(0, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    new_atoms(8, -2, 1, 0, 0.3, 0.2, 0.1, 0);
    set_parameter({"set", "pottype", "2"});
    const std::string head = "El chrg    a1      b1      a2      b2      a3      b3      a4      b4      c\n";
    EXPECT_EQ(between(report_text(), head, "\n\n"),
              head +
                  "du  0.0 12.3450 0.12340 -2.5000 0.00000 1.00000 0.00000 0.00000 0.00000 0.00000 \n"
                  " o -2.0 4.75800 7.83100 3.63700 30.0500 0.00000 0.00000 0.00000 0.00000 1.59400 \n\n");
    // A potential without charges chooses the neutral row.
    set_parameter({"set", "pottype", "4"});
    EXPECT_NE(report_text().find("\n o  0.0 "), std::string::npos);
}

// Without data the list is built whole and its calculated pattern stands in for the observed one,
// scaled so that the strongest peak has 1000.
TEST_F(ParameterReportTest, WithoutDataTheCalculatedPatternIsShownAsObserved)
{
    set_parameter({"set", "cell", "6", "6", "6", "90", "90", "90"});
    set_parameter({"set", "cfweight", "1"});
    new_atoms(8, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    const std::string head =
        "Powder diffraction pattern (peaklist):\n\n"
        "  2theta(min)   2theta(max)     I(calc)   I(exp)       D(I)\n";
    const std::string peaks = between(report_text(), head, "\n\n-");
    const std::string strongest = head +
                                  "     14.752         14.752      1000.0     1000.0        0.0\n"
                                  "     20.921         20.921       840.3      840.3        0.0\n";
    EXPECT_EQ(peaks.substr(0, strongest.size()), strongest);
    // Every peak up to 2theta 180, each with its observed value equal to the calculated one.
    std::istringstream lines(peaks.substr(head.size()));
    int count = 0;
    for (std::string line; std::getline(lines, line) && !line.empty(); ++count)
        EXPECT_EQ(line.substr(line.size() - 11), "        0.0") << line;
    EXPECT_EQ(count, 51);
    EXPECT_NE(peaks.find("\n    160.892        160.892        25.3       25.3        0.0\n"), std::string::npos);
}
