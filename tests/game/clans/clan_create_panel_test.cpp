// Founding and editing a clan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/clans/clan_screens_test.h"
#include "game/clans/create/gd_clan_create_panel.h"
#include "game/core/services/user_system.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Flag;
using clans_test::Reply;
using clans_test::Role;
using clans_test::Type;
using Galdora::GDClanCreatePanel;
using TouchType = engine::ui::Widget::TouchEventType;

// The founding price of the fixture configuration.
constexpr int kCost = 15000;

class ClanCreatePanelTest : public ClanScreensTest {
  protected:
    // A null holder opens the panel for founding a clan. The callback only counts, so a test can
    // tell whether and how often the panel reported success.
    GDClanCreatePanel* openCreate() {
        GDClanCreatePanel* panel = GDClanCreatePanel::create(nullptr, [this] { ++done; });
        EXPECT_TRUE(push(panel));
        return panel;
    }
    // Editing starts from the cached own clan, so a test must call cacheOwnClan() first.
    GDClanCreatePanel* openEdit() {
        GDClanCreatePanel* panel =
            GDClanCreatePanel::create(clans()->getClanDetail(Flag::ownClan), [this] { ++done; });
        EXPECT_TRUE(push(panel));
        return panel;
    }
    // Presses the arrow of the tag on the row's field.
    static void press(GDClanCreatePanel* panel, int row, int tag) {
        // Row 0 holds the permission, row 1 the minimum level and row 2 the region. The handler is
        // called directly, so no touch has to hit the arrow.
        auto* arrow = engine::NodeQuery::findByTag(panel->getRowField(row), tag);
        ASSERT_NE(arrow, nullptr);
        panel->changeFieldValCallback(arrow, TouchType::ENDED);
    }
    void confirm(GDClanCreatePanel* panel) {
        // Calling the handler directly gets past a disabled button, which the test of too short
        // texts relies on. With valid texts this only opens the confirmation popup, and the frames
        // give it time to appear.
        panel->createClanCallback(panel->getConfirmButton(), TouchType::ENDED);
        frames.runFrames(30);
    }

    int done = 0;
};

TEST_F(ClanCreatePanelTest, FoundingButtonByGoldAndTextLengths) {
    struct Case {
        int gold;
        const char* name;
        const char* signature;
        bool enabled;
        engine::Color4B price;
    };
    const engine::Color4B white = engine::Color4B::WHITE;
    // Too little gold gives red whatever the texts are, enough gold with a text under three
    // characters gives grey, and white means ready. The two-letter Persian name is four bytes long
    // and still too short, so bytes are not what is counted.
    const Case cases[] = {
        {kCost, "abc", "xyz", true, white},
        {kCost - 1, "abc", "xyz", false, GDClanCreatePanel::kPriceRed},
        {kCost, "ab", "xyz", false, GDClanCreatePanel::kPriceGrey},
        {kCost, "abc", "xy", false, GDClanCreatePanel::kPriceGrey},
        // Three Persian letters are three UTF-16 units (six bytes).
        {kCost, "\xD8\xB4\xDB\x8C\xD8\xB1", "xyz", true, white},
        {kCost, "\xD8\xB4\xDB\x8C", "xyz", false, GDClanCreatePanel::kPriceGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.signature + " / " + std::to_string(c.gold));
        // Set before the panel opens, because the price already has its colour then: red when gold
        // is short, otherwise grey until both texts are long enough.
        user()->gold = c.gold;
        GDClanCreatePanel* panel = openCreate();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->getConfirmButton()->isEnabled()) << "disabled at first";
        EXPECT_EQ(panel->getPriceLabel()->getTextColor(),
                  c.gold < kCost ? GDClanCreatePanel::kPriceRed : GDClanCreatePanel::kPriceGrey);
        panel->getNameBox()->typeText(c.name);
        panel->getSignatureBox()->typeText(c.signature);
        EXPECT_EQ(panel->getConfirmButton()->isEnabled(), c.enabled);
        EXPECT_EQ(panel->getPriceLabel()->getTextColor(), c.price);
        EXPECT_EQ(panel->getSignatureLabel()->getDisplayText().find(c.signature) != std::string::npos,
                  true);
        // Takes the panel away before the next case opens its own with a different amount of gold.
        panel->pop();
        frames.runFrames(1);
    }
}

TEST_F(ClanCreatePanelTest, TooShortTextsAreEmptiedAndNothingIsSent) {
    user()->gold = kCost;
    GDClanCreatePanel* panel = openCreate();
    ASSERT_NE(panel, nullptr);
    panel->getNameBox()->typeText("ab");
    panel->getSignatureBox()->typeText("We peck first");
    confirm(panel);
    // Only the text that is too short is emptied, and its placeholder then gives the reason. The
    // signature is kept, and neither a popup nor a request follows.
    EXPECT_EQ(panel->getNameBox()->getText(), "");
    EXPECT_EQ(panel->getNameBox()->getPlaceHolder(), "Too short");
    EXPECT_EQ(panel->getSignatureBox()->getText(), "We peck first") << "long enough: kept";
    EXPECT_EQ(panel->getConfirmPopup(), nullptr);
    EXPECT_FALSE(panel->getConfirmButton()->isEnabled());
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(ClanCreatePanelTest, FoundingSendsTheFormAndCachesTheClan) {
    user()->gold = kCost + 5;
    // The reply is scripted before anything is sent. Its wallet fits the purchase: 15005 gold less
    // 15000 leaves the 5 in second place.
    script(Type::POST, "/gdclan/create",
           Reply::of(200, R"({"msg":"OK","data":{"id":77,"name":"Red Combs","wallet":[3,5],)"
                          R"("walletChange":[0,-15000]}})"));
    GDClanCreatePanel* panel = openCreate();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getForm().region, 120) << "the default country";
    panel->getNameBox()->typeText("Red Combs");
    panel->getSignatureBox()->typeText("We peck first");
    press(panel, 0, GDClanCreatePanel::permissionUpTag);
    // A flag from the flag page: back on the settings page with the badge's picture changed.
    panel->changeCallback(panel->getChangeFlagButton(), TouchType::ENDED);
    EXPECT_EQ(panel->getPageStatus(), GDClanCreatePanel::flagPage);
    // The tag of the flag's item is its number: 4 chooses the picture GD_CLAN_FLAG_4.png and is
    // sent as "flag":4. Choosing also returns to the settings page.
    panel->flagCallback(engine::NodeQuery::findByTag(panel->getFlagList(), 4), TouchType::ENDED);
    EXPECT_EQ(panel->getPageStatus(), GDClanCreatePanel::settingsPage);
    EXPECT_EQ(panel->getBadge()->getLogo()->getSpriteFrame()->getName(), "GD_CLAN_FLAG_4.png");
    EXPECT_EQ(panel->getBadge()->getClanType(), Galdora::GDClanType::neutral);

    // Read from the form rather than written out, since the lowest level depends on the fixture's
    // configuration.
    const std::string minLevel = std::to_string(panel->getForm().minLevel);
    confirm(panel);
    ASSERT_NE(panel->getConfirmPopup(), nullptr);
    EXPECT_TRUE(http->sent().empty());
    // Success closes the panel, and isShown() is asked about it afterwards, so this reference must
    // outlive the close.
    const engine::RefPtr<GDClanCreatePanel> kept(panel);
    // Only this second step sends the request. The frames after it let the scripted reply arrive
    // and be handled.
    panel->confirmedCreateClanCallback(nullptr);
    frames.runFrames(30);
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"(/gdclan/create {"name":"Red Combs","signature":"We peck first",)"
                          R"("permission":1,"region":120,"flag":4,"minLevel":)" + minLevel + "}"});
    ASSERT_TRUE(clans()->isValidClanDetail(Flag::ownClan));
    // The id comes from the reply, while the reply holds no role: the founder becomes leader
    // without being told so by the server.
    EXPECT_EQ(clans()->getClanId(), 77);
    EXPECT_EQ(clans()->getRole(), Role::leader);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(isShown(panel)) << "closed";
}

TEST_F(ClanCreatePanelTest, EditingKeepsNameAndRegionAndAFailureKeepsThePopup) {
    cacheOwnClan(Role::leader);
    script(Type::POST, "/gdclan/edit", Reply::of(500, ""));
    GDClanCreatePanel* panel = openEdit();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getNameBox()->isEnabled());
    EXPECT_EQ(panel->getNameBox()->getText(), "Red Combs");
    auto* regionArrow = dynamic_cast<engine::ui::Widget*>(
        engine::NodeQuery::findByTag(panel->getRowField(2), GDClanCreatePanel::regionTag));
    ASSERT_NE(regionArrow, nullptr);
    EXPECT_FALSE(regionArrow->isTouchEnabled()) << "a clan keeps its region";
    // Unlike founding, the button is enabled as soon as the panel opens, with no text typed and no
    // gold set.
    EXPECT_TRUE(panel->getConfirmButton()->isEnabled()) << "saving costs nothing";

    panel->getSignatureBox()->typeText("We peck harder");
    press(panel, 0, GDClanCreatePanel::permissionDownTag);
    confirm(panel);
    ASSERT_NE(panel->getConfirmPopup(), nullptr);
    panel->confirmedCreateClanCallback(nullptr);
    frames.runFrames(60);
    // Only the signature and permission were changed. The name, region 4, flag 3 and level 8 come
    // from the cached clan and are sent back with them.
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"(/gdclan/edit {"name":"Red Combs","signature":"We peck harder",)"
                          R"("permission":1,"region":4,"flag":3,"minLevel":8})"});
    EXPECT_TRUE(isShown(panel)) << "a failure keeps the popup with the typed values";
    EXPECT_EQ(panel->getSignatureBox()->getText(), "We peck harder");
    EXPECT_EQ(done, 0);
    // The typed values live in the panel's form, so after a failed save the cached clan still has
    // its old signature and the callback has not run.
    EXPECT_EQ(clans()->getClanDetail(Flag::ownClan)->getData()->signature, "We peck first");

    // The holder is fetched before its record is removed, so create() gets a holder with nothing
    // behind it. That must give no panel, whereas a null holder means founding a clan.
    Galdora::GDClanSystem::Holder* holder = clans()->getClanDetail(Flag::ownClan);
    clans()->removeClanDetail(Flag::ownClan);
    EXPECT_EQ(GDClanCreatePanel::create(holder, {}), nullptr) << "the clan's record is gone";
}

TEST_F(ClanCreatePanelTest, MinimumLevelArrowsWrapBothWays) {
    // The single 7 in this list is the lowest level the panel offers, and so the point where the
    // arrows wrap.
    setUnlockLevels({1, 1, 1, 1, 1, 7, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(user()->initPlayerLevelXp(parse(R"({"1":0,"2":50,"10":900,"12":1500})")));
    const int maxLevel = user()->getMaxPlayerLevel();
    // With a highest level of 7 the range would be a single value, and neither the wrap nor the
    // step to 8 could be seen.
    ASSERT_GT(maxLevel, 7);
    GDClanCreatePanel* panel = openCreate();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getForm().minLevel, 7) << "starts at the lowest";
    // Down from the lowest level goes to the highest, up from there returns to 7, and only the
    // next press up gives 8.
    press(panel, 1, GDClanCreatePanel::minLevelDownTag);
    EXPECT_EQ(panel->getForm().minLevel, maxLevel);
    EXPECT_NE(panel->getValueLabels()[1]->getDisplayText().find(std::to_string(maxLevel)),
              std::string::npos);
    press(panel, 1, GDClanCreatePanel::minLevelUpTag);
    EXPECT_EQ(panel->getForm().minLevel, 7);
    press(panel, 1, GDClanCreatePanel::minLevelUpTag);
    EXPECT_EQ(panel->getForm().minLevel, 8);

    std::vector<int> permissions;
    for (int tag : {GDClanCreatePanel::permissionUpTag, GDClanCreatePanel::permissionUpTag,
                    GDClanCreatePanel::permissionDownTag, GDClanCreatePanel::permissionDownTag}) {
        press(panel, 0, tag);
        permissions.push_back(panel->getForm().permission);
    }
    // There are two permissions, so both arrows toggle: starting at 0, up gives 1 then 0, and down
    // gives 1 then 0 again.
    EXPECT_EQ(permissions, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(ClanCreatePanelTest, RegionsOfTheEdition) {
    GDClanCreatePanel* panel = openCreate();
    ASSERT_NE(panel, nullptr);
    std::vector<int> tags;
    for (const engine::ui::Widget* row : panel->getRegionList()->getItems()) {
        tags.push_back(row->getTag());
    }
    // The numbers 1 to 125 without 57 make 124 rows.
    ASSERT_EQ(tags.size(), 124u);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 57), 0) << "country 57 is not offered";
    EXPECT_EQ(tags.front(), 1);
    EXPECT_EQ(tags.back(), 125);

    // The region box opens from its arrow, a row chooses, a touch outside closes it.
    auto* arrow = engine::NodeQuery::findByTag(panel->getRowField(2), GDClanCreatePanel::regionTag);
    panel->changeCallback(arrow, TouchType::ENDED);
    EXPECT_TRUE(panel->getRegionBox()->isVisible());
    // The form takes the row's tag, not its index: the item at index 10 is country 11, since the
    // tags start at 1.
    panel->cityCallback(panel->getRegionList()->getItem(10), TouchType::ENDED);
    EXPECT_EQ(panel->getForm().region, 11);
    EXPECT_FALSE(panel->getRegionBox()->isVisible());
    panel->changeCallback(arrow, TouchType::ENDED);
    // A point in the corner of the screen, outside the region box. The box takes this touch for
    // itself, so the panel beneath stays open.
    input.tap(engine::Vec2(2, 2));
    frames.runFrames(1);
    EXPECT_FALSE(panel->getRegionBox()->isVisible());
    EXPECT_TRUE(isShown(panel)) << "the touch only closed the box";

    // The regions follow the loaded options, so the list is asked for again after the switch. This
    // edition offers 36 of them, the last numbered 36.
    loadOptions("en", "iran");
    EXPECT_EQ(GDClanCreatePanel::getRegions().size(), 36u);
    EXPECT_EQ(GDClanCreatePanel::getRegions().back(), 36);
}

}  // namespace
