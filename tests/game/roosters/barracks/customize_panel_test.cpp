/*
 * Drives the rooster customisation panel with taps and scripted server replies, both for editing
 * an owned rooster and for creating one. Each test opens the panel on a working rooster held by
 * the fixture; taps change that working rooster, and the player's stored roosters change through
 * an accepted reply. The usual order is to script the reply, tap, run frames and then compare the
 * sent requests, the stored roosters and the recorded closes. An empty closes list together with
 * an unchanged parent shows that the panel stayed open. The name popup has its own fixture, built
 * on the panel's, because it is reached through Save in creating mode.
 */
#include "game/roosters/barracks/customize_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/testing/node_query.h"
#include "game/roosters/barracks/barracks_test.h"
#include "game/roosters/barracks/inventory_scene.h"
#include "game/roosters/barracks/set_rooster_name_popup.h"

namespace {

using barracks_test::Reply;
using barracks_test::Type;
using Galdora::CustomizePanel;
using Galdora::RoosterData;
using Galdora::SetRoosterNamePopup;

// The panel works through a plain pointer to the fixture's rooster, so the rooster has to outlive
// the panel. The declaration order helps here: members are destroyed in reverse, which puts the
// panel before the rooster.
class CustomizePanelTest : public barracks_test::BarracksTest {
  protected:
    // The reference goes before the base fixture tears down, so the panel's last release does not
    // come after the engine objects it was built with.
    void TearDown() override {
        panel = nullptr;
        BarracksTest::TearDown();
    }
    // The panel on a copy of the player's rooster of the race (editing) or on a fresh rooster
    // of the race (creating), pushed on a screen of the scene and slid in.
    CustomizePanel* open(bool newRooster, Galdora::Race race) {
        // Each call destroys the rooster of the call before. A test that opens the panel in a loop
        // therefore takes the old screen off the scene at the end of each pass.
        rooster = std::make_unique<RoosterData>();
        if (newRooster) {
            rooster->initWithRace(race);
        } else {
            // Editing needs a race the player owns. The fixture's player has roosters of races 1
            // and 2, while 3 and 4 are free for creating.
            rooster->initWithRoosterData(roosters()->getRoosterDataByRace(race));
        }
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        panel = CustomizePanel::create(
            newRooster, rooster.get(),
            [this](bool itemPanel, bool created) {
                // The pair keeps the callback's order: {false, false} is a customisation panel
                // closed without a new rooster, {false, true} one closed after creating.
                closes.push_back({itemPanel, created});
            },
            nullptr);
        // EXPECT and not ASSERT, because a fatal assertion needs a void function. The null check
        // below and the ASSERT_NE in the tests stop the use of a missing panel.
        EXPECT_NE(panel.get(), nullptr);
        if (panel) {
            screen->pushPopup(panel.get());
            panel->openThis();
            // Forty frames cover the whole slide; the same count is used after a close, when the
            // panel has to be off its screen.
            frames.runFrames(40);
        }
        return panel.get();
    }
    // Tag 0 is the plain button and tag n stands for colour n - 1, so tag 2 gives colour 1. The
    // search starts at the palette because the parts list uses small tags of its own.
    engine::Node* colorButton(int tag) const {
        return engine::NodeQuery::findByTag(panel->getPalette(), tag);
    }
    bool saveEnabled() const { return panel->getSaveButton()->isEnabled(); }
    // The data is pasted in as raw JSON, so a caller passes an object, an array or null as text,
    // with its own quotes and braces.
    static Reply ok(const std::string& data) {
        return Reply::of(200, R"({"msg":"OK","data":)" + data + "}");
    }
    // A new rooster record as the server returns it.
    static std::string created(int race, int64_t id) {
        // The body parts are a string that itself holds JSON, hence the escaped quotes. The wallet
        // stands beside the rooster, and its first number is the gem count that a test later finds
        // as 900.
        return R"({"rooster":{"roosterRace":)" + std::to_string(race) + R"(,"id":)" +
               std::to_string(id) +
               R"(,"name":"Rusty","levelInfo":[1,0],"stats":[80,5,5,5],"train":[0,0,0,0,1,0],)"
               R"("equipment":[0,0,0,0,0,0],"bodyParts":"[{\"pn\":1,\"cat\":3,\"col\":0}]"},)"
               R"("wallet":[900,2000,0,0,0]})";
    }

    std::unique_ptr<RoosterData> rooster;
    Galdora::LayerExtension* screen = nullptr;
    // A counted reference, so that a test can still ask the panel for its parent after it has slid
    // out and left the screen.
    engine::RefPtr<CustomizePanel> panel;
    std::vector<std::pair<bool, bool>> closes;
};

// Save depends on comparing the body with the one at opening, not on whether something was tapped.
// The fixture's head starts with colour 1: colour 0 turns Save on, going back to 1 turns it off,
// and -1 turns it on again.
TEST_F(CustomizePanelTest, EditingEnablesSaveOnlyWhileTheBodyDiffersFromTheOpening) {
    ASSERT_NE(open(false, 1), nullptr);
    EXPECT_FALSE(saveEnabled());
    // The items come off the drawn copy.
    EXPECT_EQ(slots(*rooster), std::vector<int>(6, 0));
    panel->changeTab(CustomizePanel::Head);
    tap(colorButton(1));
    // A body part entry is keyed by its slot, and the head is slot 1. The first number of the pair
    // is the part and the second its colour.
    EXPECT_EQ(rooster->getBodyParts().at(1).second, 0);
    EXPECT_TRUE(saveEnabled());
    tap(colorButton(2));
    EXPECT_EQ(rooster->getBodyParts().at(1).second, 1);
    EXPECT_FALSE(saveEnabled());
    // The plain button means the part's own colours.
    tap(colorButton(0));
    EXPECT_EQ(rooster->getBodyParts().at(1).second, -1);
    EXPECT_TRUE(saveEnabled());
}

TEST_F(CustomizePanelTest, TheBodyAndTheWingsHaveNoPaletteAndEachTabListsItsParts) {
    ASSERT_NE(open(false, 1), nullptr);
    for (int tab = 0; tab < CustomizePanel::kTabCount; ++tab) {
        panel->changeTab(tab);
        const bool palette = tab != CustomizePanel::Body && tab != CustomizePanel::Wings;
        EXPECT_EQ(panel->getPalette()->isVisible(), palette) << tab;
        // Three parts in two rows.
        EXPECT_EQ(panel->getPartsList()->getItems().size(), 2u) << tab;
    }
    panel->changeTab(CustomizePanel::Comb);
    const std::string parts = dump(panel->getPartsList());
    // The third part sits alone in the second row, so finding its icon shows that an odd last part
    // is not dropped.
    EXPECT_NE(parts.find("body_parts_icons/2/t003.png"), std::string::npos) << parts;
    panel->changeTab(CustomizePanel::Legs);
    engine::Node* third = engine::NodeQuery::findByTag(panel->getPartsList(), 3);
    frames.runFrames(60);
    tap(third);
    // In the parts list the tag is the part number itself: tag 3 stores part 3. This differs from
    // the palette, where the colour is one below the tag. The legs are slot 7.
    EXPECT_EQ(rooster->getBodyParts().at(7).first, 3);
}

// The reply repeats the tapped colour 0 and carries a wallet of 995 gems, so both the rooster and
// the wallet have to be read from it.
TEST_F(CustomizePanelTest, SavingAnEditSendsTheBodyPartTextAndTheReplyRefillsBothRoosters) {
    ASSERT_NE(open(false, 1), nullptr);
    script(Type::PUT, "/user/roosters/edit",
           ok(R"({"rooster":{"roosterRace":1,"id":3000000001,"name":"Crimson","levelInfo":[7,120],)"
              R"("stats":[100,10,5,3],"train":[2,3,4,0,1,2],"equipment":[511,0,0,501,0,0],)"
              R"("bodyParts":"[{\"pn\":1,\"cat\":2,\"col\":0},{\"pn\":2,\"cat\":1,\"col\":0},)"
              R"({\"pn\":7,\"cat\":3,\"col\":0}]"},"wallet":[995,2000,0,0,0]})"));
    panel->changeTab(CustomizePanel::Head);
    tap(colorButton(1));
    tap(panel->getSaveButton());
    // Checked before a frame has run: Save goes off with the tap itself and does not wait for the
    // reply.
    EXPECT_FALSE(saveEnabled());
    frames.runFrames(3);
    const auto sent = sentTo("/user/roosters/edit");
    ASSERT_EQ(sent.size(), 1u);
    // The comparison is on the text, so it fixes the member order and the escaping too. Slots 3 to
    // 6 are missing because this rooster has no entry for them.
    EXPECT_EQ(text(sent[0]),
              R"({"bodyPartJson":"[{\"pn\":1,\"cat\":2,\"col\":0},{\"pn\":2,\"cat\":1,\"col\":0},)"
              R"({\"pn\":7,\"cat\":3,\"col\":0}]","roosterId":3000000001})");
    // The stored rooster takes the server's record; the panel stays with Save off.
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getBodyParts().at(1).second, 0);
    EXPECT_EQ(user()->gems, 995);
    EXPECT_EQ(panel->getParent(), screen);
    // The working body and the stored one now agree on colour 0, so there is nothing left to save.
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(closes.empty());
}

// A server error must leave the stored head at colour 1 while the panel keeps the unsaved colour
// 0, so that the same edit can be sent again.
TEST_F(CustomizePanelTest, AFailedEditKeepsThePanelAndTheStoredRooster) {
    ASSERT_NE(open(false, 1), nullptr);
    script(Type::PUT, "/user/roosters/edit", Reply::of(500, "down"));
    panel->changeTab(CustomizePanel::Head);
    tap(colorButton(1));
    tap(panel->getSaveButton());
    frames.runFrames(5);
    // One request after five frames: the panel does not repeat a failed save by itself.
    EXPECT_EQ(sentTo("/user/roosters/edit").size(), 1u);
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getBodyParts().at(1).second, 1);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_TRUE(closes.empty());
    // Save is usable again, so the player can try once more.
    EXPECT_TRUE(saveEnabled());
    tap(panel->getSaveButton());
    frames.runFrames(5);
    EXPECT_EQ(sentTo("/user/roosters/edit").size(), 2u);
}

// The reply has status 200, so it is the message in its body that logs the player out, with two
// layers of the barracks on the scene at that moment.
TEST_F(CustomizePanelTest, ALogOutReplyWhileTheBarracksAndThePanelAreShownPurgesAfterThem) {
    prepareLogOut();
    engine::RefPtr<Galdora::InventoryScene> barracks = Galdora::InventoryScene::create();
    ASSERT_NE(barracks.get(), nullptr);
    scene->addChild(barracks.get());
    frames.tick();
    ASSERT_NE(open(false, 1), nullptr);
    script(Type::PUT, "/user/roosters/edit", Reply::of(200, R"({"msg":"LOGOUT"})"));
    panel->changeTab(CustomizePanel::Head);
    tap(colorButton(1));
    tap(panel->getSaveButton());
    frames.runSeconds(1.1f);
    expectLoggedOut();
    barracks = nullptr;
}

// The reply is well formed but belongs to race 2, although the request was for race 1. Copying it
// into the rooster being edited would give race 1 the race, id and name of the other one.
TEST_F(CustomizePanelTest, AnEditReplyOfAnotherRoosterChangesNeitherRooster) {
    ASSERT_NE(open(false, 1), nullptr);
    script(Type::PUT, "/user/roosters/edit",
           ok(R"({"rooster":{"roosterRace":2,"id":4294967338,"name":"Dotty","levelInfo":[3,10],)"
              R"("stats":[90,12,4,4],"train":[0,0,0,0,1,0],"equipment":[0,0,0,0,0,0],)"
              R"("bodyParts":"[{\"pn\":1,\"cat\":2,\"col\":0}]"}})"));
    panel->changeTab(CustomizePanel::Head);
    tap(colorButton(1));
    tap(panel->getSaveButton());
    frames.runFrames(40);
    const RoosterData* stored = roosters()->getRoosterDataByRace(1);
    EXPECT_EQ(stored->getRace(), 1);
    EXPECT_EQ(stored->getId(), kFirstRoosterId);
    EXPECT_EQ(stored->getName(), "Crimson");
    EXPECT_EQ(roosters()->getRoosterDataByRace(2)->getName(), "Dotty");
}

// Race and id are the right ones, so the number in the name and the text in the level info are
// what make the record unreadable. A partly applied record would show in the stored name or
// colour.
TEST_F(CustomizePanelTest, AnEditReplyWithAnUnreadableRoosterChangesNeitherRooster) {
    ASSERT_NE(open(false, 1), nullptr);
    script(Type::PUT, "/user/roosters/edit",
           ok(R"({"rooster":{"roosterRace":1,"id":3000000001,"name":7,"levelInfo":"x"}})"));
    panel->changeTab(CustomizePanel::Head);
    tap(colorButton(1));
    tap(panel->getSaveButton());
    frames.runFrames(40);
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getBodyParts().at(1).second, 1);
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getName(), "Crimson");
    EXPECT_EQ(rooster->getBodyParts().at(1).second, 0);
    // Unlike a server error, this reply closes the panel, once and with nothing created.
    EXPECT_EQ(closes, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(CustomizePanelTest, TheBodyPartTextListsSlotsOneToSevenInOrder) {
    // Given out of order on purpose. Slot 9 lies outside 1 to 7 and is left out, and colour -1 is
    // written as it stands.
    const RoosterData::BodyParts parts = {{7, {2, -1}}, {1, {3, 0}}, {2, {1, 4}}, {9, {1, 1}}};
    EXPECT_EQ(CustomizePanel::bodyPartJson(parts),
              R"([{"pn":1,"cat":3,"col":0},{"pn":2,"cat":1,"col":4},{"pn":7,"cat":2,"col":-1}])");
    EXPECT_EQ(CustomizePanel::bodyPartJson({}), "[]");
}

// The price follows the number of roosters owned: 100 for none, 200 for one, 400 for three. With
// four owned it is 0, and then there is no price label at all.
TEST_F(CustomizePanelTest, CreatingCostsTheEntryForTheRoostersOwnedAndRedWhenGemsAreShort) {
    const rapidjson::Document login = roosterFixture("barracks/login.json");
    struct Case {
        int owned;
        int cost;
    };
    for (const Case& c : {Case{0, 100}, Case{1, 200}, Case{3, 400}, Case{4, 0}}) {
        // Without the fixture's own roosters the count is exactly the one of the case.
        roosters()->purge();
        for (int i = 0; i < c.owned; ++i) {
            rapidjson::Document record;
            // A deep copy with the record's own allocator, so changing the race and the id leaves
            // the login document whole for the next pass.
            record.CopyFrom(login["data"]["roosters"][0], record.GetAllocator());
            record["roosterRace"] = i + 1;
            record["id"] = static_cast<int64_t>(100 + i);
            ASSERT_TRUE(roosters()->addUserRoostersData(record));
        }
        // 150 lies between the first two prices: 100 shows in white, 200 and 400 in red.
        user()->gems = 150;
        ASSERT_NE(open(true, 4), nullptr);
        EXPECT_EQ(panel->getSaveCost(), c.cost) << c.owned;
        // Save stays on even when the gems are short; the shortage is dealt with at the tap.
        EXPECT_TRUE(saveEnabled()) << c.owned;
        Galdora::gdLabel* cost = panel->getCostLabel();
        EXPECT_EQ(cost != nullptr, c.cost > 0) << c.owned;
        if (cost) {
            EXPECT_NE(cost->getString().find(std::to_string(c.cost)), std::string::npos);
            EXPECT_EQ(cost->getColor(),
                      c.cost > 150 ? engine::Color3B(240, 70, 79) : engine::Color3B::WHITE)
                << c.owned;
        }
        screen->removeFromParent();
    }
}

TEST_F(CustomizePanelTest, ShortGemsOfferTheGemShopAndSendNothing) {
    user()->gems = 10;
    ASSERT_NE(open(true, 3), nullptr);
    tap(panel->getSaveButton());
    // With no shop popup set up, the shortage ends in a plain message.
    EXPECT_EQ(errors, std::vector<std::string>{"Not enough gems"});
    std::vector<int> offered;
    std::function<void(engine::Ref*)> again;
    Galdora::ScreenOpeners::get().pleaseBuyPopup.set([&](Galdora::LayerExtension*, int type,
                                                         std::function<void(engine::Ref*)> done,
                                                         engine::Ref*) {
        offered.push_back(type);
        again = std::move(done);
    });
    tap(panel->getSaveButton());
    EXPECT_EQ(offered, std::vector<int>{1});
    EXPECT_EQ(panel->getNamePopup(), nullptr);
    // Bought: the same Save runs again and now asks for the name.
    user()->gems = 1000;
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(again);
    again(panel->getSaveButton());
    EXPECT_NE(panel->getNamePopup(), nullptr);
    frames.runFrames(3);
    // Asking for the name sends nothing yet; the request waits for the popup's confirm button.
    EXPECT_TRUE(sentTo("/user/roosters/add").empty());
}

TEST_F(CustomizePanelTest, TheNamedNewRoosterIsAddedAndThePanelSlidesOut) {
    user()->gems = 1000;
    ASSERT_NE(open(true, 3), nullptr);
    script(Type::POST, "/user/roosters/add", ok(created(3, 77)));
    tap(panel->getSaveButton());
    SetRoosterNamePopup* popup = panel->getNamePopup();
    ASSERT_NE(popup, nullptr);
    popup->getEditBox()->typeText("Rusty");
    tap(popup->getConfirmButton());
    frames.runFrames(40);
    const auto sent = sentTo("/user/roosters/add");
    ASSERT_EQ(sent.size(), 1u);
    rapidjson::Document expected(rapidjson::kObjectType);
    auto& allocator = expected.GetAllocator();
    // The expected text is built from the working rooster, so the test does not fix which parts a
    // fresh rooster starts with.
    const std::string parts = CustomizePanel::bodyPartJson(rooster->getBodyParts());
    expected.AddMember("Name", "Rusty", allocator);
    expected.AddMember("Race", 3, allocator);
    expected.AddMember("BodyPartJson", rapidjson::Value(parts.c_str(), allocator), allocator);
    EXPECT_EQ(text(sent[0]), text(expected));
    ASSERT_NE(roosters()->getRoosterDataByRace(3), nullptr);
    // The two roosters of the fixture and the new one.
    EXPECT_EQ(roosters()->getUserRoostersDataSize(), 3);
    EXPECT_EQ(user()->gems, 900);
    EXPECT_EQ(closes, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(panel->getParent(), nullptr);
}

// The id is beyond 32 bits: cut to 32 it would become 104, so the check also covers the width of
// the stored default. Setting the name directly sends the request without going through the popup.
TEST_F(CustomizePanelTest, TheFirstRoosterBecomesTheDefault) {
    roosters()->purge();
    roosters()->setDefaultRoosterId(0);
    ASSERT_NE(open(true, 2), nullptr);
    script(Type::POST, "/user/roosters/add", ok(created(2, 4294967400)));
    panel->setRoosterName("Rusty");
    frames.runFrames(40);
    EXPECT_EQ(roosters()->getDefaultRoosterId(), 4294967400);
}

class SetRoosterNamePopupTest : public CustomizePanelTest {
  protected:
    // The gems are raised first because Save with too few of them leads to the shop and not to the
    // popup. The result is null when either the panel or the popup is missing.
    SetRoosterNamePopup* openPopup() {
        user()->gems = 1000;
        if (!open(true, 3)) {
            return nullptr;
        }
        tap(panel->getSaveButton());
        return panel->getNamePopup();
    }
};

TEST_F(SetRoosterNamePopupTest, ConfirmCountsFromFourBytesAndAnEmptyFieldAsksForAName) {
    SetRoosterNamePopup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    engine::ui::EditBox* field = popup->getEditBox();
    // "maxRoosterNameSize" of the fixture configuration.
    EXPECT_EQ(field->getMaxLength(), 14);
    EXPECT_EQ(field->getPlaceHolder(), "Type a name");
    struct Step {
        const char* typed;
        bool enabled;
    };
    // The limit counts UTF-8 bytes, not letters: the accented letter takes two bytes, so two of
    // them reach four and pass, while "Abc" has three and does not.
    for (const Step& s : {Step{"", false}, Step{"Abc", false}, Step{"Abcd", true},
                          Step{"\xC3\xA9\xC3\xA9", true}, Step{"\xC3\xA9", false}}) {
        // typeText replaces the whole text. Typing "x" first makes each step a real change, even
        // the first one, which types nothing into an empty field.
        field->typeText("x");
        field->typeText(s.typed);
        EXPECT_EQ(popup->getConfirmButton()->isEnabled(), s.enabled) << s.typed;
    }
    field->typeText("");
    EXPECT_EQ(field->getPlaceHolder(), "A name is needed");
    EXPECT_EQ(field->getPlaceholderFontColor(), engine::Color4B(200, 80, 80, 255));
    field->typeText("A very long rooster name");
    // The first 14 characters, spaces included; the rest is cut off.
    EXPECT_EQ(field->getText(), "A very long ro");
}

// Two ways out of the popup: its close button returns to an unchanged panel, and a failed add
// leaves the popup where it was for another try.
TEST_F(SetRoosterNamePopupTest, ClosingLeavesThePanelOpenAndAFailedAddKeepsThePopup) {
    SetRoosterNamePopup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const RoosterData::BodyParts parts = rooster->getBodyParts();
    tap(popup->getCloseButton());
    frames.runFrames(40);
    EXPECT_EQ(panel->getNamePopup(), nullptr);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_EQ(rooster->getBodyParts(), parts);

    script(Type::POST, "/user/roosters/add", Reply::of(500, "down"));
    tap(panel->getSaveButton());
    // Fetched again, since the popup from the first Save is gone and the panel has made another.
    popup = panel->getNamePopup();
    ASSERT_NE(popup, nullptr);
    popup->getEditBox()->typeText("Rusty");
    tap(popup->getConfirmButton());
    frames.runFrames(40);
    EXPECT_EQ(sentTo("/user/roosters/add").size(), 1u);
    // Compared by address: it is the same popup with its typed name, not a new one opened after
    // the error.
    EXPECT_EQ(panel->getNamePopup(), popup);
    EXPECT_EQ(popup->getEditBox()->getText(), "Rusty");
    EXPECT_TRUE(popup->getConfirmButton()->isEnabled());
    EXPECT_TRUE(closes.empty());
}

}  // namespace
