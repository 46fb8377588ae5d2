// `gaugehost validate` on a module built with faults of every kind the
// checks look for, and render's warning for a bitmap the module lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "cli_support.h"

using test_support::run_gaugehost;

namespace {

// The module every test here reads; its path is also the value each JSON finding must carry in its
// module field.
const std::string kFaulty = std::string(TEST_MODULES) + "/faulty.gau";

// (gauge, element or -1, mouse area or -1, what, value)
using Row = std::tuple<std::string, int, int, std::string, std::string>;

}  // namespace

// Uses the JSON form, which exits with status 1 because there are findings. Each finding becomes a
// Row, with -1 for a null element or mouse area, so the whole set can be compared at once in any
// order.
TEST(Validate, ReportsEveryFaultOfTheModule) {
    const auto result = run_gaugehost({"validate", "--json", kFaulty});
    ASSERT_EQ(result.status, 1) << result.err;
    const auto doc = result.json();
    // A set ignores order, so a finding reported twice would collapse into a single entry here.
    std::set<Row> found;
    for (const auto& f : doc["findings"]) {
        EXPECT_EQ(f["module"], kFaulty);
        EXPECT_TRUE(f["gauge_index"].is_number()) << f;
        found.emplace(f["gauge"],
                      f["element"].is_null() ? -1 : f["element"].get<int>(),
                      f["mouse_area"].is_null() ? -1 : f["mouse_area"].get<int>(),
                      f["what"],
                      f["value"]);
    }
    // Eleven findings over four gauges: two named Faulty (table indices 0 and 1), a nameless one
    // at index 2, and one whose name holds a line break.
    const std::set<Row> expected = {
        {"Faulty", 2, -1, "calibration table has fewer than 2 entries", "1"},
        {"Faulty", 3, -1, "strip smaller than its window", "strip 25x20, window 25x25"},
        {"Faulty", 4, -1, "bitmap is missing", "12"},
        {"Faulty", 5, -1, "image 1 of 2 is missing", "21"},
        {"Faulty", -1, 2, "list ends inside a parent", "1 open"},
        {"Faulty", -1, -1, "gauge name repeated", "table indices 0 and 1"},
        {"Faulty", -1, -1, "root element is not at (0, 0)", "(5, 0)"},
        {"Faulty", -1, 1, "box reaches past 32-bit coordinates", "(10, 0, 2147483647, 10)"},
        {"", -1, -1, "gauge has no name", "table index 2"},
        {"", -1, -1, "root element is not at (0, 0)", "(7, 0)"},
        {"Two\nLines", -1, -1, "root element is not at (0, 0)", "(9, 0)"},
    };
    EXPECT_EQ(found, expected);
}

TEST(Validate, ReportIsOneLinePerFindingAndASummary) {
    const auto result = run_gaugehost({"validate", kFaulty});
    EXPECT_EQ(result.status, 1);
    // In the text form, each line gives the module, the gauge, then either the element with its
    // kind in parentheses or the mouse area, then what was found and its value, all separated by
    // colons.
    EXPECT_NE(result.out.find(kFaulty + ": gauge Faulty: element 4 (StaticImage): bitmap is missing: 12\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(kFaulty + ": gauge Faulty: mouse area 2: list ends inside a parent: 1 open\n"),
              std::string::npos);
    // A nameless gauge is known by its table index; a name's line break
    // does not split its finding.
    EXPECT_NE(result.out.find(kFaulty + ": gauge at table index 2: root element is not at (0, 0): (7, 0)\n"),
              std::string::npos);
    // The name's line break is written as an escape, so it adds no newline of its own.
    EXPECT_NE(result.out.find(kFaulty + ": gauge Two\\x0aLines: root element is not at (0, 0): (9, 0)\n"),
              std::string::npos);
    // 11 findings plus the summary line make 12 newlines.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 12) << "one line a finding, and the summary";
    EXPECT_TRUE(result.out.ends_with("\n11 findings in 4 gauges of 1 module\n")) << result.out;
}

// Usage faults exit with 2 rather than 1: no module given, a module file that does not exist, or
// an unknown option. Each writes exactly one line to standard error.
TEST(Validate, BadArgumentsExitWithTwo) {
    for (const auto& arguments : {std::vector<std::string>{"validate"},
                                  std::vector<std::string>{"validate", "/no/such.gau"},
                                  std::vector<std::string>{"validate", kFaulty, "--bogus"}}) {
        const auto result = run_gaugehost(arguments);
        EXPECT_EQ(result.status, 2) << arguments.back();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(run_gaugehost({"validate", "/no/such.gau"}).err, "gaugehost: /no/such.gau: no such module file\n");
}

// The gauge is placed twice and drawn for three frames, six chances to warn about bitmap 12, yet
// exactly one warning line is expected. The missing bitmap does not fail the render.
TEST(Render, NamesAMissingBitmapOncePerGaugeElementAndId) {
    const auto folder = std::filesystem::temp_directory_path() / "gaugehost_missing_bitmap";
    // Cleared first so that files from an earlier run cannot remain in the output folder.
    std::filesystem::remove_all(folder);
    const auto result = run_gaugehost({"render",
                                       "--module",
                                       kFaulty,
                                       "--place",
                                       "Faulty",
                                       "--place",
                                       "Faulty",
                                       "--frames",
                                       "3",
                                       "-o",
                                       folder.string() + "/"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "gaugehost: warning: gauge Faulty: element 4: bitmap 12 is missing\n");
    std::filesystem::remove_all(folder);
}
