// The shop screen: a close button, the tab strip, three pages in a scroll snap (six ball cards on
// the common one), and under them the buy and get-coins buttons. The turning stand that shows
// the equipped ball is not part of it: the UI camera draws it above the screen, between the tabs
// and the cards (ShopPlatform).
#include <memory>
#include <string>

#include "content/models/balls.h"
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/ui/canvas.h"
#include "engine/ui/icon_painter.h"
#include "engine/ui/scroll_snap.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_view_script.h"

namespace content::templates {

namespace {

using namespace kit;
using RolvexGame::Model::PlayerBallEnum;
using RolvexGame::Shop::ShopViewScript;

constexpr Vec4 kShopBack{0.09f, 0.36f, 0.72f, 1.0f};
constexpr Vec4 kStrip{0.05f, 0.22f, 0.50f, 1.0f};
constexpr Vec4 kHighlight{0.06f, 0.56f, 0.85f, 1.0f};
constexpr float kCardSide = 182.0f;
constexpr float kCardGap = 20.0f;

// A card's frame: a white rounded ring that the card's state tints.
const std::shared_ptr<const engine::UiIconArt>& cardFrame() {
    static const auto art = std::make_shared<const engine::UiIconArt>(engine::UiIconArt{
        "ShopCardFrame", false, [](engine::IconPainter& p) {
            p.fill([](Vec2 q) { return std::abs(engine::icon_shapes::box(q, Vec2(0), Vec2(0.9f), 0.28f)) - 0.07f; },
                   engine::Vec3(1.0f));
        }});
    return art;
}

engine::RectTransform& rectOf(engine::SceneObject& o) { return *o.getComponent<engine::RectTransform>(); }

// One ball's card: the button on the card itself, then as its children the background (with
// the ball's picture on it), the frame and the lock, in the order the screen expects.
void ballCard(engine::SceneObject& page, ShopViewScript& view, int place, Vec2 at) {
    engine::SceneObject& card = node(page, "ShopItem" + std::to_string(place), {kCenter, at, {kCardSide, kCardSide}});
    auto& button = card.addComponent<engine::Button>();
    engine::Image& back = panel(card, "Background", {kCenter, {0, 0}, {kCardSide, kCardSide}}, kWhite, 40.0f, 0.0f, true);
    engine::Image& ball = icon(back.sceneObject(), "Ball", engine::UiIcon::None, {kCenter, {0, 0}, {kCardSide * 0.7f, kCardSide * 0.7f}});
    ball.art = models::ballIcon(PlayerBallEnum(place));
    engine::Image& frame = icon(card, "Frame", engine::UiIcon::None, {kCenter, {0, 0}, {kCardSide, kCardSide}});
    frame.art = cardFrame();
    frame.preserveAspect = false;
    engine::SceneObject& lock = node(card, "Lock", {kCenter, {0, 0}, {kCardSide, kCardSide}});
    panel(lock, "Veil", {kCenter, {0, 0}, {kCardSide - 16, kCardSide - 16}}, {0.1f, 0.12f, 0.2f, 0.35f}, 32.0f);
    panel(lock, "Badge", {kCenter, {0, 0}, {86, 86}}, kOrange, 43.0f, 5.0f);
    icon(lock, "LockIcon", engine::UiIcon::Lock, {kCenter, {0, 2}, {50, 50}});
    button.targetGraphic = &ball;  // a locked ball shows dimmed
    button.onClick.addListener([&view, place] { view.onShopItemClick(place); });
}

engine::SceneObject& page(engine::SceneObject& content, std::string_view name, Vec2 size) {
    return node(content, name, {kCenter, {0, 0}, size});
}

void comingSoon(engine::SceneObject& page, std::string_view name) {
    panel(page, "Card", {kCenter, {0, 0}, {560, 300}}, {1.0f, 1.0f, 1.0f, 0.14f}, 48.0f);
    icon(page, "Lock", engine::UiIcon::Lock, {kCenter, {0, 50}, {110, 110}}, {1, 1, 1, 0.9f});
    label(page, name, {kCenter, {0, -70}, {520, 90}}, 52.0f);
}

} // namespace

void screens::buildShopView(engine::SceneObject& root) {
    auto& view = screen<ShopViewScript>(root);
    // The shop covers the level; presses stay in it.
    shade(root, kShopBack);
    engine::SceneObject& area = safeArea(root);

    auto close = button(area, "ShopCloseButton", {kTopLeft, {80, -80}, {104, 104}}, kRed, engine::UiIcon::Close, 0.0f);
    close.button.onClick.addListener([&view] { view.onCloseClick(); });

    // Tabs: the highlight shares the headers' parent and anchors, and slides between them.
    engine::SceneObject& strip = panel(area, "ShopTabs", {kTop, {0, -210}, {692, 96}}, kStrip, 48.0f).sceneObject();
    engine::Image& highlight = panel(strip, "ShopTabHighlight", {kCenter, {-228, 0}, {224, 80}}, kHighlight, 40.0f);
    const char* tabNames[] = {"ShopTabCommon", "ShopTabRare", "ShopTabSecret"};
    engine::RectTransform* headers[3];
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& header = node(strip, tabNames[i], {kCenter, {-228.0f + 228.0f * i, 0}, {224, 80}});
        auto& tab = header.addComponent<engine::Button>();
        auto& hit = header.addComponent<engine::Image>();
        hit.color = {1, 1, 1, 0};  // the whole header takes the press
        tab.targetGraphic = nullptr;
        line(header, "Title", {kCenter, {0, 0}, {214, 76}}, 36.0f,
              (i == 0 ? GameConstants::SHOP_TAB_TEXT_SELECTED_COLOR : GameConstants::SHOP_TAB_TEXT_UNSELECTED_COLOR).toVec4());
        tab.onClick.addListener([&view, i] {
            if (i == 0) view.onTabPanel0Click();
            if (i == 1) view.onTabPanel1Click();
            if (i == 2) view.onTabPanel2Click();
        });
        headers[i] = &rectOf(header);
    }
    view.commonTabPanel = headers[0];
    view.rareTabPanel = headers[1];
    view.secretTabPanel = headers[2];
    view.selectedTabPanel = &rectOf(highlight.sceneObject());

    // The pages, side by side in the scroll snap: swipe or press a tab.
    const Vec2 pageSize{720.0f, 2 * kCardSide + kCardGap + 40.0f};
    engine::SceneObject& pages = node(area, "ShopPages", {kCenter, {0, -230}, pageSize});
    pages.addComponent<engine::RectMask>();
    auto& hitArea = pages.addComponent<engine::Image>();
    hitArea.color = {1, 1, 1, 0};  // a swipe between the cards still lands on the pages
    engine::SceneObject& content = node(pages, "Content", {kCenter, {0, 0}, pageSize});
    auto& snap = pages.addComponent<engine::ScrollSnap>();
    snap.content = &rectOf(content);
    snap.onPageChanged.addListener([&view] { view.onSwipePanelChaged(); });
    view.shopScrollSnap = &snap;

    engine::SceneObject& common = page(content, "ShopCommonPage", pageSize);
    for (int place = 0; place < GameConstants::SHOP_PAGE_ITEMS; ++place) {
        const float x = (place % 3 - 1) * (kCardSide + kCardGap);
        const float y = place < 3 ? (kCardSide + kCardGap) * 0.5f : -(kCardSide + kCardGap) * 0.5f;
        ballCard(common, view, place, {x, y});
    }
    view.commonItemsPage = &rectOf(common);
    engine::SceneObject& rare = page(content, "ShopRarePage", pageSize);
    comingSoon(rare, "ComingSoon");
    view.rareItemsPage = &rectOf(rare);
    engine::SceneObject& secret = page(content, "ShopSecretPage", pageSize);
    comingSoon(secret, "ComingSoon");
    view.secretItemsPage = &rectOf(secret);

    // A panel of buttons per tab; only the common one has any.
    engine::SceneObject& commonButtons = node(area, "ShopCommonButtons", {kBottom, {0, 132}, {680, 130}});
    view.rareButtonsPanel = &rectOf(node(area, "ShopRareButtons", {kBottom, {0, 132}, {680, 130}}));
    view.secretButtonsPanel = &rectOf(node(area, "ShopSecretButtons", {kBottom, {0, 132}, {680, 130}}));
    view.commonButtonsPanel = &rectOf(commonButtons);
    auto buy = button(commonButtons, "ShopBuyButton", {kCenter, {-170, 0}, {320, 120}}, kGreen, engine::UiIcon::Coin, 52.0f);
    buy.icon->color = kGold;
    buy.button.onClick.addListener([&view] { view.onBuyShopItemButtonClick(); });
    view.buyButton = &buy.button;
    view.buyButtonText = buy.label;
    auto coins = button(commonButtons, "ShopGetCoinsButton", {kCenter, {170, 0}, {320, 120}}, kOrange, engine::UiIcon::Video, 52.0f);
    coins.button.onClick.addListener([&view] { view.onGetCoinsButtonClick(); });
    view.getCoinsButton = &coins.button;
    view.getCoinsButtonText = coins.label;
}

} // namespace content::templates
