// Labels in bitmap fonts: a title that stays, and a counter whose text is
// set every frame. The last frame shows "frame 59" under the title.
#include "Example.h"

#include "engine/LabelBMFont.h"

#include <string>

namespace {

class Labels : public example::Example {
public:
    void init(eng::Scene& scene) override
    {
        eng::LabelBMFont* title = eng::LabelBMFont::create("Hello tobrix", "fnt_total_score.fnt");
        title->setPosition(160, 300);  // the anchor, the label's centre, goes here
        scene.addChild(title);

        counter_ = eng::LabelBMFont::create("", "fnt_version.fnt");
        counter_->setPosition(160, 200);
        counter_->setColor({255, 200, 0});  // tints the font's white
        scene.addChild(counter_);
    }
    void frame(int number, eng::HeadlessPlatform&) override { counter_->setString("frame " + std::to_string(number)); }
    void shutdown() override { counter_.reset(); }  // let go before the engine resets

private:
    eng::RefPtr<eng::LabelBMFont> counter_;
};

}  // namespace

int main(int argc, char** argv)
{
    Labels example;
    return example::run(example, 60, argc, argv);
}
