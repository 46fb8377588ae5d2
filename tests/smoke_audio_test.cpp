// The smoke lamps and the audio panel through the built module: the lamps
// follow the smoke system together, the red one dark without power; the
// audio panel's toggles follow their variables and NAV1's power, and its
// clicks only click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"

using nlohmann::json;
constexpr auto run = test_support::probe_document;

TEST(SmokeLamps, LightTogetherAndTheRedGoesDarkWithoutPower) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int green, red, white;
    };
    const Case cases[] = {
        {"smoke off", {"--set", "15=0"}, 0, 0, 0},
        {"smoke on", {"--set", "15=1"}, 1, 1, 1},
        {"smoke on, no electrical power", {"--set", "15=1", "--fail", "20"}, 1, 0, 1},
        {"smoke on, no avionics", {"--set", "15=1", "--fail", "21"}, 1, 0, 1},
        // The smoke switch turns them on.
        {"switch pressed", {"--place", "Smoke_Switch", "--click", "3:30,30"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {
            "--place", "Smoke_Light_Green", "--place", "Smoke_Light_Red", "--place", "Smoke_Light_White"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const json doc = run(args);
        const int expected[] = {c.green, c.red, c.white};
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(doc["instances"][i]["elements"][1]["image"], expected[i]) << i;
    }
}

TEST(Audiopanel, TogglesFollowTheirVariablesAndNav1Power) {
    // Elements 1, 2, 3: VOR, TAC, MKR.
    auto images = [](const json& doc) {
        std::vector<json> out;
        for (size_t e = 1; e <= 3; ++e) out.push_back(doc["instances"][0]["elements"][e]["image"]);
        return out;
    };
    using Images = std::vector<json>;
    // Alone, the NAV1 head has never switched itself off: MKR shows on.
    EXPECT_EQ(images(run({"--place", "Audiopanel", "--set", "877=1", "--set", "881=0"})), (Images{1, 0, 1}));
    // A NAV1 head switches itself off when installed, whatever 881 holds.
    const std::vector<std::string> with_head = {
        "--place", "Audiopanel", "--place", "Tervalin_NAV1", "--set", "878=1", "--set", "881=1"};
    EXPECT_EQ(images(run(with_head)), (Images{0, 1, 0}));
    std::vector<std::string> switched_on = with_head;
    switched_on.insert(switched_on.end(), {"--click", "1:49,88"});
    EXPECT_EQ(images(run(switched_on)), (Images{0, 1, 1}));
    // Without avionics power the toggles are hidden.
    const json failed = run({"--place", "Audiopanel", "--fail", "21"});
    for (size_t e = 1; e <= 3; ++e) EXPECT_EQ(failed["instances"][0]["elements"][e]["hidden"], true) << e;
}

TEST(Audiopanel, EveryToggleClicksAndChangesNothing) {
    for (const char* point : {"0:10,180", "0:10,145", "0:10,110"}) {
        SCOPED_TRACE(point);
        const json before = run({"--place", "Audiopanel", "--set", "877=1"});
        const json doc = run({"--place", "Audiopanel", "--set", "877=1", "--click", point});
        ASSERT_EQ(doc["sounds"].size(), 1u);
        EXPECT_EQ(doc["sounds"][0]["wave"], 30);
        EXPECT_EQ(doc["events"], json::array());
        EXPECT_EQ(doc["instances"], before["instances"]);
    }
    // Outside the toggles: nothing at all.
    EXPECT_EQ(run({"--place", "Audiopanel", "--click", "0:60,120"})["sounds"], json::array());
}
