// The multiplayer and room screens inside a real main menu, with the client's network node on a
// recording transport: the address the player types, the connection made on demand and its
// timeout, room codes, the server's answers and refusals, the room's rows, buttons and hint, the
// bike switcher, the code copied, the leave and a connection that goes.
#include "MenuFixture.h"

#include "data/GameData.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VBoxContainer.h"
#include "multiplayer/LobbyManager.h"
#include "support/RecordedClient.h"
#include "ui/NeonButton.h"
#include "ui/menus/LobbyScreen.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MultiplayerScreen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

// The id of this client in the room; an entry carrying it is the player's own row.
constexpr int ME = test::RecordedClient::CLIENT_ID;
// Another member of the room. OTHER + 1 serves as a third one.
constexpr int OTHER = 9;

// One address as typed and what must come of it. The host is compared for refused addresses too,
// the port just for accepted ones, so the 0 in the refused rows is not checked.
struct AddressCase {
    const char* text;
    const char* host;
    int port;
    bool ok;
};

TEST(ParseAddress, SplitsHostAndPortAcceptsIPv6AndRefusesPortsOutOfRange) {
    // Without a port the default 24680 is filled in. A single colon splits off a port if a number
    // follows, so "host:abc" stays whole while "host:-5" is split and refused. With several colons
    // and no brackets the text is one IPv6 address. Brackets allow a port after them, but it needs
    // its colon: "[::1]7000" is refused. The twenty-digit port has to be refused as out of range
    // and not overflow into a number that looks valid.
    const AddressCase cases[] = {
        {"203.0.113.5:7000", "203.0.113.5", 7000, true},
        {"  play.example.org  ", "play.example.org", 24680, true},
        {"play.example.org:+7000", "play.example.org", 7000, true},
        {"host:1", "host", 1, true},
        {"host:65535", "host", 65535, true},
        {"host:abc", "host:abc", 24680, true},  // no number after the colon: all of it is the host
        {":7000", ":7000", 24680, true},        // a colon in front splits nothing
        {"", "", 24680, true},                  // no host: the screen asks for one
        {"[::1]:24681", "::1", 24681, true},
        {"[2001:db8::5]", "2001:db8::5", 24680, true},
        {"::1", "::1", 24680, true},
        {"fe80::1:7000", "fe80::1:7000", 24680, true},  // bare IPv6: the last group is no port
        {"host:0", "host", 0, false},
        {"host:65536", "host", 0, false},
        {"host:-5", "host", 0, false},
        {"host:99999999999999999999", "host", 0, false},
        {"[::1]:0", "::1", 0, false},
        {"[::1]:70000", "::1", 0, false},
        {"[::1", "[::1", 0, false},
        {"[::1]7000", "::1", 0, false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const MultiplayerScreen::ServerAddress a = MultiplayerScreen::parse_address(c.text);
        EXPECT_EQ(a.ok(), c.ok) << "error: " << a.error;
        EXPECT_EQ(a.host, c.host);
        if (c.ok) {
            EXPECT_EQ(a.port, c.port);
        }
    }
    // The screen shows this same sentence as its status when such an address is used to create a
    // room.
    EXPECT_EQ(MultiplayerScreen::parse_address("host:0").error, "The port must be a number from 1 to 65535");
}

// One member as the server lists it in a room state. The defaults describe a connected player on
// the rookie bike, so a test spells out just what differs.
Json entry(int id, const char* name, bool host, bool ready, bool connected = true, const char* bike = "rookie") {
    return {{"id", id}, {"name", name}, {"vehicle", bike}, {"paint", 0}, {"suit", 0},
            {"ready", ready}, {"host", host}, {"connected", connected}};
}

// A room state as the server sends it. The host given here has to agree with the host flag in the
// entries: a room led by OTHER passes OTHER here and true in that entry.
Json room(const Json& players, int host = ME) {
    return {{"code", "MX-12345"}, {"track", "valle_rojo"}, {"state", 0}, {"host", host}, {"players", players},
            {"max_players", 8}, {"min_players", 2}};
}

// The client and its network node are members and so exist before the constructor body builds the
// menu. Each test starts on the home view with no connection, and plays the server by hand through
// client.from_server(), whose second argument is the list of the message's arguments.
class OnlineScreens : public test::MenuFixture {
protected:
    OnlineScreens() {
        // Without this the tutorial story would come up over the home view.
        profile().settings.tutorial_done = true;
        profile().player_name = "Ana";
        menu = tree.root()->make_child<MainMenu>();
        frames(FRAME);
        // A null pointer here would mean that the menu holds another type of screen under this id.
        multiplayer = dynamic_cast<MultiplayerScreen*>(menu->screen("multiplayer"));
        lobby_screen = dynamic_cast<LobbyScreen*>(menu->screen("lobby"));
    }

    // The server takes the connection the screen opened and welcomes it.
    void server_answers() {
        // Order matters: the transport reports the connection, pump() lets the client take it in,
        // and then the welcome can arrive on a connection that is open.
        client.transport().inject_connect(NetTransport::SERVER_PEER);
        client.pump();
        client.from_server("cli_welcome", Json::array({{{"peer_id", ME}}}));
    }
    // Reading the sent calls also empties the record, so a test that wants to look twice keeps the
    // returned list.
    std::vector<std::string> sent_names() { return test::names(client.sent()); }
    // Looks in a list that was already fetched, so several names can be checked against one
    // reading.
    bool sent(const std::vector<std::string>& calls, const char* name) {
        return std::ranges::find(calls, name) != calls.end();
    }
    // In the room screen, as the host alone unless other players are given.
    void enter_room(const Json& players) {
        // The multiplayer screen is opened first so that it lies under the room on the back stack.
        // The room state alone then brings up the room screen, with no request sent for it.
        client.connect();
        menu->show("multiplayer");
        client.from_server("cli_room_state", Json::array({room(players)}));
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(menu->current_id(), "lobby");
    }
    std::string status() const { return multiplayer->status().text(); }
    // A label of a player row of the room screen; null when there is none.
    const Label* row_label(std::size_t row, const char* name) const {
        // Rows stand in the order of the players in the room state. The name is that of the label
        // node, such as "State", not its text.
        const Node* r = lobby_screen->player_list().child(row);
        return r != nullptr ? dynamic_cast<const Label*>(r->find_child(name, true)) : nullptr;
    }

    // As a member of the derived class it is destroyed before the tree of the fixture it was built
    // on.
    test::RecordedClient client{tree, *tree.root()};
    MainMenu* menu = nullptr;
    MultiplayerScreen* multiplayer = nullptr;
    LobbyScreen* lobby_screen = nullptr;
};

// Follows one creation from start to end: the press opens the connection, the answer sends the
// request, and the room state opens the room. The screen stays busy through the first two and is
// freed by the third.
TEST_F(OnlineScreens, CreateConnectsFirstThenAsksForTheRoomOnceAndTheRoomScreenOpens) {
    menu->show("multiplayer");
    multiplayer->address_field().set_text("127.0.0.1:24681");
    multiplayer->create_room();
    EXPECT_EQ(status(), "Connecting to 127.0.0.1:24681\u2026");
    EXPECT_TRUE(multiplayer->is_busy());
    for (const NeonButton* b : {&multiplayer->create_button(), &multiplayer->join_button(), &multiplayer->enter_button()}) {
        EXPECT_TRUE(b->is_disabled()) << b->text();
    }
    multiplayer->create_room();  // a second quick press finds the screen busy
    // One transport made means that the second press opened no connection of its own.
    EXPECT_EQ(client.made.size(), 1U);
    EXPECT_EQ(profile().settings.server_address, "127.0.0.1:24681") << "the address is kept for the next time";

    server_answers();
    // Kept in a variable because the record is empty after this reading. A count of 1 also shows
    // that the second press was not queued up for later.
    const std::vector<std::string> calls = sent_names();
    EXPECT_EQ(std::ranges::count(calls, "srv_create_room"), 1) << "one room asked for";
    EXPECT_EQ(status(), "Connected.");
    EXPECT_TRUE(multiplayer->is_busy()) << "waiting for the room";
    client.from_server("cli_room_state", Json::array({room(Json::array({entry(ME, "Ana", true, true)}))}));
    EXPECT_EQ(menu->current_id(), "lobby");
    EXPECT_FALSE(multiplayer->is_busy());
}

TEST_F(OnlineScreens, AnAttemptWithoutAnswerFailsAfterEightSecondsAndStopsTheConnection) {
    menu->show("multiplayer");
    multiplayer->create_room();
    // Half a second short of the limit the attempt must still be running; the next step ends half
    // a second past it. Frames are the clock here, so no real time is spent waiting.
    frames(MultiplayerScreen::CONNECT_TIMEOUT_S - 0.5);
    EXPECT_TRUE(multiplayer->is_busy());
    frames(1.0);
    EXPECT_EQ(status(), "The server is not answering. Check the address and that it is running.");
    EXPECT_FALSE(multiplayer->is_busy());
    // Giving up has to shut the node down as well, or a late answer would find a client still
    // waiting.
    EXPECT_EQ(client.net->role(), NetworkNode::Role::NONE);
}

// The two cases are stopped at different places: blank text parses without an error but with an
// empty host, which the screen has to notice, while the port 70000 is refused by parse_address()
// itself.
TEST_F(OnlineScreens, AddressesThatCannotBeUsedAreRefusedBeforeAnyConnection) {
    menu->show("multiplayer");
    const struct {
        const char* address;
        const char* status;
    } cases[] = {{"   ", "Type the server address"}, {"host:70000", "The port must be a number from 1 to 65535"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        multiplayer->address_field().set_text(c.address);
        multiplayer->create_room();
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(client.made.empty()) << "no connection started";
        EXPECT_FALSE(multiplayer->is_busy());
    }
}

// Here the address parses, but opening the transport fails at once, so the status is checked
// without running a frame. Both ERR_ADDRESS rows fail with the same code: the message also depends
// on whether the address is an IPv6 one. The rows share one screen, so a failure that left it busy
// would block the next row.
TEST_F(OnlineScreens, AConnectionThatCannotStartSaysWhatToDoAndLeavesTheScreenFree) {
    menu->show("multiplayer");
    const struct {
        int error;
        const char* address;
        const char* status;
    } cases[] = {
        {NetTransport::ERR_ADDRESS, "nowhere.invalid", "No server of that name was found. Check the address."},
        {NetTransport::ERR_ADDRESS, "[::1]:24680", "IPv6 addresses cannot be reached: use the server's IPv4 address or name"},
        {NetTransport::ERR_CANT_CREATE, "127.0.0.1", "Could not open a network connection on this device"},
        {NetTransport::ERR_INIT, "127.0.0.1", "The network could not start on this device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Makes the next attempt to open a transport fail with this code.
        client.open_error = c.error;
        multiplayer->address_field().set_text(c.address);
        multiplayer->create_room();
        EXPECT_EQ(status(), c.status);
        EXPECT_FALSE(multiplayer->is_busy());
        EXPECT_EQ(client.net->role(), NetworkNode::Role::NONE);
    }
}

TEST_F(OnlineScreens, ACodeIsNormalisedAndABadOneIsRefusedAfterConnectingWhileTheConnectionStays) {
    menu->show("multiplayer");
    multiplayer->toggle_code_row();
    EXPECT_TRUE(multiplayer->code_row().is_visible());
    // Four digits once the dash is gone, one too few for a code.
    multiplayer->code_field().set_text("48-29");
    multiplayer->join_room();
    // The code is judged after the connection stands, so the complaint about it appears here and
    // not at join_room().
    server_answers();
    EXPECT_EQ(status(), "The code looks like MX-48291");
    EXPECT_TRUE(client.net->is_client_connected());
    EXPECT_FALSE(sent(sent_names(), "srv_join_room"));

    multiplayer->code_field().set_text(" 48291 ");
    // The connection was kept, so the request goes out at once with no second answer from the
    // server. The spaces are dropped and the prefix added: " 48291 " becomes "MX-48291".
    multiplayer->join_room();
    const std::vector<test::Call> calls = client.sent();
    const auto join = std::ranges::find(calls, std::string("srv_join_room"), &test::Call::name);
    // Has to stop the test here, because join is dereferenced on the next line.
    ASSERT_NE(join, calls.end());
    EXPECT_EQ(join->args[0], "MX-48291");
}

TEST_F(OnlineScreens, TheServersRefusalIsShownAndKeepsTheConnectionAndADropWhileVisibleIsReported) {
    // Connected before the screen opens, so create_room() has no connection to wait for and the
    // server can refuse straight away.
    client.connect();
    menu->show("multiplayer");
    multiplayer->create_room();
    // The first argument is a code for programs, the second the sentence that the player gets to
    // read.
    client.from_server("cli_error", Json::array({"room_busy", "The room is already racing"}));
    EXPECT_EQ(status(), "The room is already racing");
    EXPECT_FALSE(multiplayer->is_busy());
    EXPECT_TRUE(client.net->is_client_connected());
    client.lose_server();
    EXPECT_EQ(status(), "Lost connection to the server");
}

TEST_F(OnlineScreens, TheAddressFieldOffersTheDefaultWhenNothingIsStoredAndBackEndsAnIdleConnection) {
    // Cleared before show(), which is when the field is filled.
    profile().settings.server_address = "";
    menu->show("multiplayer");
    EXPECT_EQ(multiplayer->address_field().text(), NetProtocol::default_server_address());
    EXPECT_EQ(status(), "You play as \u201cAna\u201d. Share the room code with your friends.");
    // No room belongs to this connection, so going back to the home view has to close it.
    client.connect();
    menu->on_back();
    EXPECT_EQ(client.net->role(), NetworkNode::Role::NONE);
}

TEST_F(OnlineScreens, AHostAloneCannotStartAndIsAskedForMorePlayers) {
    enter_room(Json::array({entry(ME, "Ana", true, true)}));
    EXPECT_EQ(lobby_screen->code_caption().text(), "ROOM: MX-12345");
    EXPECT_FALSE(lobby_screen->ready_button().is_visible());
    EXPECT_TRUE(lobby_screen->start_button().is_visible());
    EXPECT_TRUE(lobby_screen->start_button().is_disabled());
    // The 2 matches min_players in the room state. The host's own ready flag is already true, so
    // the missing player is what keeps START disabled.
    EXPECT_EQ(lobby_screen->hint().text(), "Not enough players: at least 2 are needed. Share the code.");
    EXPECT_EQ(lobby_screen->track_caption().text(), GameData::track("valle_rojo")->display_name);
}

TEST_F(OnlineScreens, TheHostsHintFollowsTheGuestsAndADroppedGuestDoesNotBlock) {
    struct Case {
        const char* name;
        Json guest;
        bool can_start;
        const char* hint;
    };
    const Case cases[] = {
        {"guest waiting", entry(OTHER, "Bel", false, false), false, "Waiting for everyone to be ready."},
        {"guest ready", entry(OTHER, "Bel", false, true), true, "All set! Press START RACE."},
    };
    // The room is entered once; the states sent in the loop then have to update the screen that is
    // already open.
    enter_room(Json::array({entry(ME, "Ana", true, true)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.from_server("cli_room_state", Json::array({room(Json::array({entry(ME, "Ana", true, true), c.guest}))}));
        EXPECT_EQ(lobby_screen->start_button().is_disabled(), !c.can_start);
        EXPECT_EQ(lobby_screen->hint().text(), c.hint);
    }
    // The third member is neither ready nor connected. Were it connected, it would hold up the
    // start like the waiting guest above; being dropped, it keeps its row but no longer counts.
    const Json with_dropped = Json::array({entry(ME, "Ana", true, true), entry(OTHER, "Bel", false, true),
                                           entry(OTHER + 1, "Cy", false, false, false)});
    client.from_server("cli_room_state", Json::array({room(with_dropped)}));
    EXPECT_FALSE(lobby_screen->start_button().is_disabled()) << "a member who dropped does not block the start";
    ASSERT_EQ(lobby_screen->player_list().child_count(), 3U);
    const Label* dropped = row_label(2, "State");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->text(), "DISCONNECTED");
    const Label* host_name = row_label(0, "Name");
    ASSERT_NE(host_name, nullptr);
    EXPECT_EQ(host_name->text(), "Ana   \u2605 HOST");
    // Host and own player are the same here: the star comes from the host flag, the colour from
    // the id being ME.
    EXPECT_EQ(host_name->color(), UITheme::ACCENT) << "the own row's name";
}

// Enters the room by hand, because enter_room() would make this client the host.
TEST_F(OnlineScreens, AGuestsReadyButtonChangesOnlyWithTheNextRoomState) {
    const Json waiting = Json::array({entry(OTHER, "Bel", true, true), entry(ME, "Ana", false, false)});
    client.connect();
    menu->show("multiplayer");
    client.from_server("cli_room_state", Json::array({room(waiting, OTHER)}));
    ASSERT_EQ(menu->current_id(), "lobby");
    EXPECT_TRUE(lobby_screen->ready_button().is_visible());
    EXPECT_FALSE(lobby_screen->start_button().is_visible());
    EXPECT_EQ(lobby_screen->ready_button().text(), "READY");
    EXPECT_EQ(lobby_screen->hint().text(), "Press READY when you want. The host starts the race.");
    // Throws away what was sent while connecting, so that the count of 1 below covers the press
    // alone.
    client.sent();
    lobby_screen->toggle_ready();
    const std::vector<test::Call> calls = client.sent();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].name, "srv_set_ready");
    EXPECT_EQ(calls[0].args[0], true);
    EXPECT_EQ(lobby_screen->ready_button().text(), "READY") << "nothing changes before the server says so";
    const Json ready = Json::array({entry(OTHER, "Bel", true, true), entry(ME, "Ana", false, true)});
    client.from_server("cli_room_state", Json::array({room(ready, OTHER)}));
    EXPECT_EQ(lobby_screen->ready_button().text(), "NOT READY");
    lobby_screen->toggle_ready();
    // The press asks for the opposite of the last state the server sent: that one said ready, so
    // false goes out.
    EXPECT_EQ(client.sent().at(0).args[0], false);
}

TEST_F(OnlineScreens, TheSwitcherOffersEveryBikeAndWrapsAtBothEnds) {
    const auto bikes = GameData::vehicle_list();
    // With a single bike, wrapping could not be told from staying put, and bikes[1] would not
    // exist.
    ASSERT_GE(bikes.size(), 2U);
    const std::string first = bikes.front()->id;
    const std::string last = bikes.back()->id;
    const struct {
        const char* own;
        int direction;
        std::string expected;
    } cases[] = {{first.c_str(), -1, last}, {last.c_str(), 1, first}, {first.c_str(), 1, bikes[1]->id}};
    enter_room(Json::array({entry(ME, "Ana", true, true)}));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own) + (c.direction > 0 ? " >" : " <"));
        // The server's state sets the bike from which the switcher counts, so each case starts
        // afresh although the last request got no answer. From the first bike, direction -1 wraps
        // to the last.
        client.from_server("cli_room_state", Json::array({room(Json::array({entry(ME, "Ana", true, true, true, c.own)}))}));
        client.sent();
        lobby_screen->cycle_vehicle(c.direction);
        const std::vector<test::Call> calls = client.sent();
        // The bike has to be the first call sent; others may follow it.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].name, "srv_set_vehicle");
        EXPECT_EQ(calls[0].args[0], c.expected);
    }
}

TEST_F(OnlineScreens, CopyPutsTheCodeOnTheClipboard) {
    enter_room(Json::array({entry(ME, "Ana", true, true)}));
    lobby_screen->copy_code();
    // The bare code, without the "ROOM: " of the caption, so that a friend can paste it into the
    // code field.
    EXPECT_EQ(router.clipboard_text(), "MX-12345");
    EXPECT_EQ(lobby_screen->toast_label().text(), "Code copied: MX-12345");
}

TEST_F(OnlineScreens, LeavingWaitsForTheServerAndItsReasonIsNotShown) {
    enter_room(Json::array({entry(ME, "Ana", true, true)}));
    client.sent();
    // Escape sends the request but must not change the screen: until the server confirms, this
    // client is still a member.
    tap(Key::ESCAPE);
    EXPECT_TRUE(sent(sent_names(), "srv_leave_room"));
    EXPECT_EQ(menu->current_id(), "lobby") << "the room is left when the server confirms";
    client.from_server("cli_left_room", Json::array({"left"}));
    EXPECT_EQ(menu->current_id(), "multiplayer");
    // The dim colour is that of an ordinary status; a leave the player asked for is no error,
    // unlike the lost connection in the next test.
    EXPECT_EQ(multiplayer->status().color(), UITheme::TEXT_DIM) << status();
    // One step back reaches the home view, so the room screen did not stay on the back stack.
    menu->on_back();
    EXPECT_EQ(menu->current_id(), MainMenu::HOME);
    EXPECT_EQ(client.net->role(), NetworkNode::Role::NONE) << "no room, no connection";
}

// Nobody confirms the leave here: the loss itself has to close the room screen, and the message
// lands on the screen below it, in the colour for errors.
TEST_F(OnlineScreens, AConnectionThatGoesTakesTheRoomScreenBackToTheMultiplayerScreenWithAMessage) {
    enter_room(Json::array({entry(ME, "Ana", true, true)}));
    client.lose_server();
    EXPECT_EQ(menu->current_id(), "multiplayer");
    EXPECT_EQ(status(), "Lost connection to the server");
    EXPECT_EQ(multiplayer->status().color(), UITheme::BAD);
    EXPECT_FALSE(multiplayer->is_busy());
}

}  // namespace
}  // namespace zk
