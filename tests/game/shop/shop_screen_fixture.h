/*
 * Builds a small shop screen inside a running engine and wires its controls to the view's
 * handlers. A test sets up the model, calls open with its callback, then presses controls and
 * moves time on with frames. Each open passes the same model and item manager to the view, so what
 * a callback changes in the model can be seen in the next drawing. The constructor ends with one
 * engine step, so a test begins with a screen that has already been through a frame.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_snap.h"
#include "game/model/game_model.h"
#include "game/shop/shop_items_manager.h"
#include "game/shop/shop_view_script.h"

// The shop screen's fields filled by hand, as small as the screen needs: three pages (six cards
// on the common one, each with background, frame and lock), three headers with a title each, the
// highlight, three button panels, buy and get-coins buttons with their labels. Controls are bound
// as a template binds them.
struct ShopScreenFixture {
    // Must stay declared before world, which is a reference into it: members are initialised in
    // the order of declaration.
    engine::Engine engine;
    engine::World& world = engine.world();
    RolvexGame::Model::GameModel model;
    RolvexGame::Shop::ShopItemsManager shopItems;
    RolvexGame::Shop::ShopViewScript* view = nullptr;
    engine::ScrollSnap* snap = nullptr;
    std::vector<engine::Button*> cards;

    // A null parent puts the element at the top of the world. Each element gets a RectTransform,
    // and the getComponent calls in the constructor rely on that to fill the view's fields.
    engine::SceneObject& element(engine::SceneObject* parent, const std::string& name, engine::Vec2 position = {}) {
        engine::SceneObject& o = world.createObject(name, parent ? &parent->transform() : nullptr);
        o.addComponent<engine::RectTransform>().setPosition(position);
        return o;
    }
    // The label is a child named after its parent, as in CommonTabTitle, so it can be found by
    // searching the parent's children for a Text.
    engine::Text& titled(engine::SceneObject& parent) {
        return element(&parent, parent.name() + "Title").addComponent<engine::Text>();
    }

    ShopScreenFixture() {
        engine::SceneObject& root = element(nullptr, "ShopView");
        view = &root.addComponent<RolvexGame::Shop::ShopViewScript>();
        auto& v = *view;

        engine::SceneObject& strip = element(&root, "Tabs");
        engine::SceneObject* headers[3];
        const char* names[] = {"Common", "Rare", "Secret"};
        for (int i = 0; i < 3; ++i) {
            // The headers stand at x = -200, 0 and 200. Tests on the moving highlight compare
            // against these positions.
            headers[i] = &element(&strip, std::string(names[i]) + "Tab", {-200.0f + 200.0f * i, 0.0f});
            titled(*headers[i]);
            auto& button = headers[i]->addComponent<engine::Button>();
            // The index is captured by value because the loop variable is gone when the button is
            // pressed. The fixture itself is captured by address, so it must stay where it is
            // while the buttons live.
            button.onClick.addListener([this, i] {
                if (i == 0) view->onTabPanel0Click();
                if (i == 1) view->onTabPanel1Click();
                if (i == 2) view->onTabPanel2Click();
            });
        }
        v.commonTabPanel = headers[0]->getComponent<engine::RectTransform>();
        v.rareTabPanel = headers[1]->getComponent<engine::RectTransform>();
        v.secretTabPanel = headers[2]->getComponent<engine::RectTransform>();
        // Starts on the common header's position, matching the tab that an opened shop shows.
        v.selectedTabPanel = element(&strip, "Highlight", {-200.0f, 0.0f}).getComponent<engine::RectTransform>();

        engine::SceneObject& pages = element(&root, "Pages");
        engine::SceneObject& content = element(&pages, "Content");
        snap = &pages.addComponent<engine::ScrollSnap>();
        snap->content = content.getComponent<engine::RectTransform>();
        v.shopScrollSnap = snap;
        // Tells the view about a page change made by the scroll strip, the opposite direction to
        // the header buttons, which tell the view first.
        snap->onPageChanged.addListener([this] { view->onSwipePanelChaged(); });
        engine::SceneObject& common = element(&content, "CommonPage");
        // The loop index is used both as the position in cards and as the argument of
        // onShopItemClick, so a card's number means the same to a test and to the view.
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject& card = element(&common, "Card" + std::to_string(i));
            cards.push_back(&card.addComponent<engine::Button>());
            cards.back()->onClick.addListener([this, i] { view->onShopItemClick(i); });
            // The order of these three children matters: frameOf reads child 1 and locked reads
            // child 2.
            element(&card, "Back").addComponent<engine::Image>();
            element(&card, "Frame").addComponent<engine::Image>();
            element(&card, "Lock").addComponent<engine::Image>();
        }
        v.commonItemsPage = common.getComponent<engine::RectTransform>();
        engine::SceneObject& rare = element(&content, "RarePage");
        titled(rare);
        v.rareItemsPage = rare.getComponent<engine::RectTransform>();
        engine::SceneObject& secret = element(&content, "SecretPage");
        titled(secret);
        v.secretItemsPage = secret.getComponent<engine::RectTransform>();

        engine::SceneObject& commonButtons = element(&root, "CommonButtons");
        v.commonButtonsPanel = commonButtons.getComponent<engine::RectTransform>();
        v.rareButtonsPanel = element(&root, "RareButtons").getComponent<engine::RectTransform>();
        v.secretButtonsPanel = element(&root, "SecretButtons").getComponent<engine::RectTransform>();
        // Both buttons hang below the common panel, so they are hidden together with it when
        // another tab is chosen.
        engine::SceneObject& buy = element(&commonButtons, "ShopBuyButton");
        v.buyButton = &buy.addComponent<engine::Button>();
        v.buyButton->onClick.addListener([this] { view->onBuyShopItemButtonClick(); });
        v.buyButtonText = &titled(buy);
        engine::SceneObject& coins = element(&commonButtons, "ShopGetCoinsButton");
        v.getCoinsButton = &coins.addComponent<engine::Button>();
        v.getCoinsButton->onClick.addListener([this] { view->onGetCoinsButtonClick(); });
        v.getCoinsButtonText = &titled(coins);
        engine.step(1.0f / 60.0f);
    }

    // Sixty steps make one second, so a lottery of five seconds takes about 300.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 60.0f);
    }
    // Calling this again with the shop already open stands for reopening it. Set the model first,
    // as the cards and prices are drawn from it here.
    void open(std::shared_ptr<RolvexGame::Shop::ShopViewCallback> callback) {
        view->refreshPresentation(std::make_shared<RolvexGame::Shop::ShopViewData>(model, shopItems), std::move(callback));
    }
    engine::SceneObject& card(int i) { return cards[static_cast<std::size_t>(i)]->sceneObject(); }
    engine::Image& frameOf(int i) { return *card(i).transform().child(1).sceneObject().getComponent<engine::Image>(); }
    // A card counts as locked while its lock picture is active; whether it can be pressed is a
    // separate matter.
    bool locked(int i) { return card(i).transform().child(2).sceneObject().activeSelf(); }
};
