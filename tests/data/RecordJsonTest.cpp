/*
 * Checks the JSON form of records in both directions: a written record must read back equal,
 * absent fields keep their defaults, and values that do not fit must fail with an exact error
 * text. The helpers parse the file, compare the class name and then fill the fields, handing back
 * an error string that is empty on success. They are templates, so the same path serves the real
 * records and the small Numbers type declared below.
 */
#include "data/RecordJson.h"

#include "data/TerrainData.h"
#include "data/TrackData.h"
#include "data/UpgradeData.h"
#include "data/VehicleData.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zk {
namespace {

// Reads a whole record file as the loader does; the error text when it fails.
template <class T>
std::string read_text(const std::string& text, T& record) {
    // Each stage runs only if the one before it succeeded. The result of read_fields is not looked
    // at, because error stays empty unless a field was refused.
    std::string class_name, error;
    Json fields;
    if (!RecordJson::parse_file(text, class_name, fields, error)) return error;
    if (class_name != T::CLASS_NAME) return "class " + class_name;
    RecordJson::read_fields(fields, record, error);
    return error;
}

// Wraps the fields in a correct envelope with the record's own class name, so an error can only
// come from the fields themselves.
template <class T>
std::string read_fields_text(const std::string& fields_json, T& record) {
    return read_text("{\"class\": \"" + std::string(T::CLASS_NAME) + "\", \"fields\": " + fields_json + "}", record);
}

// Declared without a body on purpose of use: a record type in the typed suite that has no
// specialization below does not link.
template <class T>
T sample();

// The quotes and the line break in the texts must be escaped by the writer and restored by the
// reader.
template <>
VehicleData sample<VehicleData>() {
    VehicleData v;
    v.id = "thunder";
    v.display_name = "Thunder \"T\" 450";
    v.description = "Two lines\nof text";
    v.price = 12500;
    v.unlocked_by_default = true;
    v.requires_vehicle = "rookie";
    v.displacement_cc = 450;
    v.max_speed = 1375.25;
    v.stability = 0.8;
    v.color_rider = Color(0.1, 0.2, 0.3, 0.5);
    return v;
}

// Includes a negative number and fractions such as 0.05 that have no exact binary form, so the
// written digits must be enough to restore the same value.
template <>
TerrainData sample<TerrainData>() {
    TerrainData t;
    t.id = "ice";
    t.grip = 0.05;
    t.bounce = 0.3;
    t.dust_color = Color(0.9, 0.95, 1.0, 0.25);
    t.spray_weight = -12.5;
    return t;
}

// Covers a list of whole numbers and two maps from a stat name to a number.
template <>
UpgradeData sample<UpgradeData>() {
    UpgradeData u;
    u.id = "suspension";
    u.order = 3;
    u.max_level = 2;
    u.costs = {150, 999999999};
    u.mods = {{"susp_stiffness", 0.08}, {"susp_travel", 0.05}};
    u.adds = {{"stability", 0.1}};
    return u;
}

// Covers lists of objects as well as packed float arrays. The second segment leaves its last two
// arguments to their defaults.
template <>
TrackData sample<TrackData>() {
    TrackData t;
    t.id = "noche_larga";
    t.laps = 2;
    t.gravity_scale = 0.4;
    t.segments = {TrackSegment::make(TrackSegment::Kind::COASTER, 2400.0, 90.0, 3, 2),
                  TrackSegment::make(TrackSegment::Kind::VALLEY, 800.0, -520.0)};
    t.zones = {SurfaceZone::make(0.0, "dirt"), SurfaceZone::make(1500.5, "ice")};
    t.lap_marks = {3700.0f};
    t.props = {10.0f, 1234.5f, 0.0f, 1.25f, 0.0f, 3.0f};
    t.shortcuts = {0.1f, -0.0f, 9999.5f, 2.0f};
    t.water_color = Color(0.0, 0.5, 1.0, 0.0);
    return t;
}

template <class T>
class RecordRoundTrip : public ::testing::Test {};

using RecordTypes = ::testing::Types<VehicleData, TerrainData, UpgradeData, TrackData>;
// A record type added to this list also needs its own sample specialization.
TYPED_TEST_SUITE(RecordRoundTrip, RecordTypes);

TYPED_TEST(RecordRoundTrip, WrittenFileReadsBackEqual) {
    const TypeParam original = sample<TypeParam>();
    // If the sample equalled a default record, a reader that changed nothing would pass the
    // comparison below.
    ASSERT_NE(original, TypeParam{});
    TypeParam back;
    EXPECT_EQ(read_text(RecordJson::to_text(original), back), "");
    EXPECT_EQ(back, original);
}

TEST(RecordJson, WriterKeepsTheFieldsInDeclarationOrder) {
    // The ordered JSON type keeps keys as they were inserted; the ordinary one sorts them by name,
    // which would put bounce before id.
    const RecordJson::OrderedJson file = RecordJson::to_json(TerrainData{});
    ASSERT_EQ(file.begin().key(), "class");
    EXPECT_EQ(file["class"], "TerrainData");
    const auto& fields = file["fields"];
    // Adding a field to TerrainData changes this count, and a field appended after spray_lift also
    // changes the last key checked below.
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields.begin().key(), "id");
    EXPECT_EQ(std::next(fields.begin()).key(), "display_name");
    EXPECT_EQ(std::prev(fields.end()).key(), "spray_lift");
    // A colour is written as a plain array of four numbers with alpha last.
    EXPECT_EQ(fields["dust_color"], RecordJson::OrderedJson::array({0.85, 0.55, 0.38, 0.6}));
}

TEST(RecordJson, FieldsAFileLeavesOutKeepTheirDefaults) {
    VehicleData v;
    // The record starts out with its defaults and the reader touches only the fields the text
    // names.
    ASSERT_EQ(read_fields_text(R"({"id": "scout", "display_name": "Scout"})", v), "");
    VehicleData expected;
    expected.id = "scout";
    expected.display_name = "Scout";
    EXPECT_EQ(v, expected);
}

// Fields of every number type and no range of their own, so only the fit to the type counts.
struct Numbers {
    static constexpr std::string_view CLASS_NAME = "Numbers";
    int whole = 0;
    int most = 0;
    int least = 0;
    double huge = 0.0;
    double small = 0.0;
    std::vector<float> floats;
    // The visitor receives each field's name and a reference to it; the name is the key looked up
    // in the JSON, so these strings must match those in the test text.
    template <class V>
    void visit_fields(V& v) {
        v.field("whole", whole);
        v.field("most", most);
        v.field("least", least);
        v.field("huge", huge);
        v.field("small", small);
        v.field("floats", floats);
    }
};

TEST(RecordJson, NumbersThatFitTheirFieldAreAccepted) {
    Numbers n;
    // An int field takes 250.0 because its value is whole, and a double field takes the integer 3.
    // The int limits themselves are still accepted, and 3.0e38 lies just below the largest float,
    // about 3.4e38.
    ASSERT_EQ(read_fields_text(R"({"whole": 250.0, "most": 2147483647, "least": -2147483648, "huge": 1e300,
                                   "small": 3, "floats": [3.0e38, -0.0]})",
                               n),
              "");
    EXPECT_EQ(n.whole, 250);
    EXPECT_EQ(n.most, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would work in a wider type.
    EXPECT_EQ(n.least, -2147483647 - 1);
    EXPECT_DOUBLE_EQ(n.huge, 1e300);
    EXPECT_DOUBLE_EQ(n.small, 3.0);
    EXPECT_EQ(n.floats, (std::vector<float>{3.0e38f, -0.0f}));
}

TEST(RecordJson, AValueThatDoesNotFitFailsTheFileNamingTheField) {
    // The lambdas below capture nothing and therefore convert to this plain function pointer,
    // which lets cases for different record types share one table.
    struct Case {
        std::string (*read)(const std::string&);
        const char* fields;
        const char* error;
    };
    const auto vehicle = [](const std::string& f) { VehicleData r; return read_fields_text(f, r); };
    const auto track = [](const std::string& f) { TrackData r; return read_fields_text(f, r); };
    const auto upgrade = [](const std::string& f) { UpgradeData r; return read_fields_text(f, r); };
    // Errors carry the path to the value, with indexes counted from 0: in props the 1 fits, while
    // 1e39 exceeds a float, giving props[1]. Nothing is converted silently: 2.5 is not rounded, 1
    // is not true, and null does not count as an absent field. In the pair of segment lengths 0
    // passes and -0.5 fails, so the lower bound belongs to the range.
    const Case cases[] = {
        {vehicle, R"({"price": 1e300})", "price: out of range"},
        {vehicle, R"({"price": 3000000000})", "price: out of range"},
        {vehicle, R"({"price": -3000000000})", "price: out of range"},
        {vehicle, R"({"price": 2.5})", "price: expected a whole number"},
        {vehicle, R"({"price": "100"})", "price: expected a number"},
        {vehicle, R"({"max_speed": null})", "max_speed: expected a number"},
        {vehicle, R"({"id": 7})", "id: expected text"},
        {vehicle, R"({"unlocked_by_default": 1})", "unlocked_by_default: expected true or false"},
        {vehicle, R"({"color_primary": [1, 0, 0]})", "color_primary: expected [r, g, b, a]"},
        {vehicle, R"({"color_primary": [1, 0, 0, "a"]})", "color_primary: expected [r, g, b, a] of finite numbers"},
        {track, R"({"props": [1, 1e39]})", "props[1]: out of range"},
        {track, R"({"tunnels": 5})", "tunnels: expected a list"},
        {track, R"({"segments": [{}, {"length": "long"}]})", "segments[1].length: expected a number"},
        {track, R"({"segments": [{"kind": 12}]})", "segments[0].kind: no segment kind 12"},
        {track, R"({"segments": [{"length": 0}, {"length": -0.5}]})", "segments[1].length: -0.5 is outside 0 to 20000"},
        {track, R"({"zones": [[0, "dirt"]]})", "zones[0]: expected an object"},
        {upgrade, R"({"costs": [100, 1.5]})", "costs[1]: expected a whole number"},
        {upgrade, R"({"mods": {"max_speed": "fast"}})", "mods[max_speed]: expected a number"},
        {upgrade, R"({"adds": [1]})", "adds: expected an object"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.fields), c.error) << c.fields;
}

TEST(RecordJson, TextThatIsNotARecordFileIsRefused) {
    // In turn: text that breaks off, a list at the top level, no class, fields that are not an
    // object, and a class that is not text.
    for (const char* text : {"{\"class\": \"VehicleData\", ", "[]", R"({"fields": {}})",
                             R"({"class": "VehicleData", "fields": []})", R"({"class": 3, "fields": {}})"}) {
        std::string class_name, error;
        Json fields;
        EXPECT_FALSE(RecordJson::parse_file(text, class_name, fields, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace zk
