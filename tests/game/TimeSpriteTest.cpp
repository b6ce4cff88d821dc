// The short mode's time gauge: tint, progress, turning border and value text.
#include "GameFixture.h"

#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Parts/ZVNTimeSprite.h"

namespace {

class TimeSpriteTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        gauge_ = ZVNTimeSprite::create();
        ASSERT_TRUE(gauge_);
    }

    eng::ProgressTimer* progress() const
    {
        return dynamic_cast<eng::ProgressTimer*>(gauge_->getChildByTag(ZVNTimeSprite::kTagProgress));
    }
    eng::Node* turningBorder() const { return gauge_->getChildByTag(ZVNTimeSprite::kTagTurningBorder); }
    std::string valueText() const
    {
        auto* label = dynamic_cast<eng::LabelBMFont*>(gauge_->getChildByTag(ZVNTimeSprite::kTagValueLabel));
        return label ? label->getString() : "<no label>";
    }

    eng::RefPtr<ZVNTimeSprite> gauge_;
};

struct GaugeCase {
    const char* name;
    float percentage;
    eng::Color3B tint;
    float shownPercentage;
    float rotation;
    const char* text;  // with the value 60
};

// Tint channels round halves away from zero: 50 % gives red 191.5 -> 192 (not
// truncated to 191), 4.6875 % gives green 132.5 -> 133 (not 132, as rounding
// halves to even would).
const GaugeCase kGaugeCases[] = {
    {"empty", 0.f, {255, 128, 255}, 0.f, 0.f, "0"},
    {"half", 50.f, {192, 176, 255}, 50.f, 180.f, "30"},
    {"full", 100.f, {128, 224, 255}, 100.f, 360.f, "60"},
    {"above full clamps", 150.f, {128, 224, 255}, 100.f, 360.f, "60"},
    {"below empty clamps", -5.f, {255, 128, 255}, 0.f, 0.f, "0"},
    {"green half rounds away from zero", 4.6875f, {249, 133, 255}, 4.6875f, 16.875f, "3"},
    // 59.2 s of 60 left: the seconds are rounded up.
    {"seconds round up", 59.2f / 60 * 100, {130, 223, 255}, 59.2f / 60 * 100, 59.2f / 60 * 360, "60"},
};

}  // namespace

// The gauge drawn for each percentage: tint, pie, turning border and the seconds left.
TEST_F(TimeSpriteTest, DrawsEachPercentage)
{
    gauge_->setValue(60);
    ASSERT_TRUE(progress());
    ASSERT_TRUE(progress()->getSprite());
    ASSERT_TRUE(turningBorder());
    for (const GaugeCase& c : kGaugeCases) {
        SCOPED_TRACE(c.name);
        gauge_->setPercentage(c.percentage);
        const eng::Color3B tint = progress()->getSprite()->getColor();
        EXPECT_EQ(int(tint.r), int(c.tint.r));
        EXPECT_EQ(int(tint.g), int(c.tint.g));
        EXPECT_EQ(int(tint.b), int(c.tint.b));
        EXPECT_FLOAT_EQ(progress()->getPercentage(), c.shownPercentage);
        EXPECT_NEAR(turningBorder()->getRotation(), c.rotation, 1e-3);
        EXPECT_EQ(valueText(), c.text);
    }
}

// Set-up leaves a full gauge in its full colour showing the maximum; setPercentage
// redraws without changing the stored percentage, so setValue redraws full.
TEST_F(TimeSpriteTest, SetValueRedrawsWithTheStoredPercentage)
{
    EXPECT_EQ(valueText(), "100");
    EXPECT_TRUE(progress()->getSprite()->getColor() == eng::Color3B(128, 224, 255));
    EXPECT_FLOAT_EQ(gauge_->getMaxValue(), 100.f);

    gauge_->setPercentage(25);
    EXPECT_EQ(valueText(), "25");
    EXPECT_FLOAT_EQ(gauge_->getPercentageField(), 100.f);

    gauge_->setValue(60);
    EXPECT_FLOAT_EQ(gauge_->getMaxValue(), 60.f);
    EXPECT_EQ(valueText(), "60");
    EXPECT_FLOAT_EQ(progress()->getPercentage(), 100.f);
}

// The layers of the gauge: background under the pie, the fixed border, the
// turning border and the value on top, all centred on the gauge.
TEST_F(TimeSpriteTest, ChildrenAreStackedOnTheGaugeCentre)
{
    auto shows = [](eng::Node* node, const char* frame) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(frame));
    };
    const struct {
        int tag;
        int zOrder;
        eng::Point position;
        const char* frame;  // null: not a sprite
    } expected[] = {
        {ZVNTimeSprite::kTagProgress, 0, {0, 0}, nullptr},
        {ZVNTimeSprite::kTagBorder, 2, {0, 0}, "game_time_border.png"},
        {ZVNTimeSprite::kTagTurningBorder, 3, {0, 0}, "game_time_border.png"},
        {ZVNTimeSprite::kTagValueLabel, 4, {0, 2}, nullptr},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.tag);
        eng::Node* child = gauge_->getChildByTag(e.tag);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->getZOrder(), e.zOrder);
        EXPECT_TRUE(child->getPosition() == e.position);
        if (e.frame) {
            EXPECT_TRUE(shows(child, e.frame));
        }
    }
    EXPECT_TRUE(shows(progress()->getSprite(), "game_time.png"));
    EXPECT_EQ(progress()->getType(), eng::ProgressTimer::Type::Radial);
    eng::Node* value = gauge_->getChildByTag(ZVNTimeSprite::kTagValueLabel);
    EXPECT_FLOAT_EQ(value->getScale(), ZVNMainManager::getGameManager()->getScale());
    EXPECT_TRUE(value->getAnchorPoint() == eng::Point(0.5f, 0.5f));

    // The background is drawn first (z-order 0, added before the pie).
    ASSERT_EQ(gauge_->getChildren().size(), 5u);
    eng::Node* background = gauge_->getChildren().front().get();
    EXPECT_EQ(background->getTag(), eng::kNoTag);
    EXPECT_EQ(background->getZOrder(), 0);
    EXPECT_TRUE(background->getPosition() == eng::Point(0, 0));
    EXPECT_TRUE(shows(background, "game_time_bg.png"));
}
