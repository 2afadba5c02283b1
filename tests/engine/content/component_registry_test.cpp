/*
 * Checks that the component and template registries refuse bad registrations and hand back what
 * they accepted. Most tests build a fresh registry, fill it through the shared fixture and then
 * add one mistake at a time, so each refusal can have only one cause. Registration mistakes
 * surface as std::logic_error, while an exception thrown by a field's own check during parsing has
 * to surface as a SceneError.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

using content_test::Mover;

// Left out of registerTypes on purpose, so a field of this type has no reader and must be refused.
struct Unregistered {
    int x = 0;
};
enum class Loose { A };
// Two fields of unregistered types and one float, which needs no registration and so serves for
// the duplicate field case.
struct Holder : engine::Component {
    Unregistered u;
    Loose loose = Loose::A;
    float speed = 0;
};

TEST(ComponentRegistry, RefusesMistakesAtRegistration) {
    engine::ComponentRegistry r;
    content_test::registerTypes(r);
    EXPECT_THROW(r.add<Mover>("Mover2"), std::logic_error) << "same type under a second name";
    EXPECT_THROW(r.add<Holder>("Mover"), std::logic_error) << "same name for a second type";
    auto holder = r.add<Holder>("Holder");
    EXPECT_THROW(holder.field("u", &Holder::u), std::logic_error) << "struct not registered";
    EXPECT_THROW(holder.field("loose", &Holder::loose), std::logic_error) << "enum not registered";
    holder.field("speed", &Holder::speed);
    EXPECT_THROW(holder.field("speed", &Holder::speed), std::logic_error) << "field twice";
    EXPECT_THROW(r.addEnum<content_test::Shade>("Shade", {{"Red", content_test::Shade::Red}}), std::logic_error);
    EXPECT_THROW(r.addStruct<content_test::Curve>("Curve"), std::logic_error);
}

TEST(ComponentRegistry, FindsTypesByNameAndType) {
    engine::ComponentRegistry r;
    content_test::registerTypes(r);
    ASSERT_NE(r.find("Mover"), nullptr);
    EXPECT_EQ(r.find(typeid(Mover)), r.find("Mover"));
    EXPECT_EQ(r.find("Nope"), nullptr);
    // Only component types are listed: Shade and Curve are registered too but do not appear.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"Mover", "Needy"}));
    // Fields of a base class belong to the registered type.
    EXPECT_NE(r.find("Mover")->field("characterTemplate"), nullptr);
    EXPECT_TRUE(r.find("Needy")->field("target")->required());
}

TEST(TemplateRegistry, KeepsTemplatesByNameOnce) {
    engine::TemplateRegistry t;
    const engine::Template& bar = t.add("Bar", [](engine::SceneObject&) {});
    EXPECT_EQ(t.find("Bar"), &bar);
    // Enough additions to make a growing array reallocate, which would leave the reference bar
    // dangling.
    for (int i = 0; i < 50; ++i) t.add("T" + std::to_string(i), [](engine::SceneObject&) {});
    EXPECT_EQ(t.find("Bar"), &bar) << "entries must not move";
    EXPECT_THROW(t.add("Bar", [](engine::SceneObject&) {}), std::logic_error);
    EXPECT_THROW(t.add("", [](engine::SceneObject&) {}), std::logic_error);
    // A name alone is not enough; a template with an empty build function is refused.
    EXPECT_THROW(t.add(engine::Template{"NoBuild", {}}), std::logic_error);
    EXPECT_EQ(t.find("Nope"), nullptr);
    EXPECT_THROW(t.get("Nope"), std::out_of_range);
}

} // namespace

namespace {

struct Fragile : engine::Component {
    std::vector<int> slots;
};

TEST(ComponentRegistry, AHookThatThrowsIsStillTheFilesError) {
    engine::ComponentRegistry r;
    engine::TemplateRegistry t;
    // The scene gives slots one element, so v.at(3) throws std::out_of_range from inside the
    // check.
    r.add<Fragile>("Fragile").field("slots", &Fragile::slots).check([](const std::vector<int>& v) {
        return std::to_string(v.at(3));  // a careless check
    });
    try {
        engine::SceneFile::parse(R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Fragile", "slots": [1]}]}]})",
                                 "f.json", r, t);
        FAIL();
    } catch (const engine::SceneError& e) {
        // rfind with position 0 matches only at the start, so this tests for the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("f.json: ", 0), 0u) << e.what();
    }
}

} // namespace
