// What a player hears and sees of the frost ray, poison, arrow, black shadow, fear eddy, chain
// lightning and devil fire: each prepared shot's sound from the weapon table (none for the eddy
// and the chain), and the seven kinds side by side on the battlefield, compared with a committed
// picture. Changing their art or effects changes the picture on purpose: look at it, then update
// it with OSTRA_UPDATE_GOLDEN=1.
#include "KindsWorld.h"

#include "game/framework/AudioMng.h"

#include "support/GoldenImage.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"

namespace kinds_test {
namespace {

using ostra::BulletController;

class KindsLook : public KindsWorld {};

TEST_F(KindsLook, EachPreparedShotPlaysItsKindsSound) {
    struct Case {
        BulletType kind;
        const char* sound;  // null: none
    };
    const Case cases[] = {{BulletType::FrostRay, "Freeze"}, {BulletType::Poison, "Posion"},
                          {BulletType::Arrow, "Arrow"},     {BulletType::BlackShadow, "Shadow"},
                          {BulletType::DevilFire, "Fire"},  {BulletType::FearEddy, nullptr},
                          {BulletType::FlashChain, nullptr}};
    const char* weaponSounds[] = {"Freeze", "Posion",     "Arrow", "Shadow",
                                  "Fire",   "ShellBlast", "Sword", "MagicBall"};
    ostra::AudioMng::Instance()->SetSoundMute(false);
    Monster({2, 0, 0});
    Frame();
    engine::NullAudioBackend* audio = engine::AudioService::Current().nullBackend();
    ASSERT_TRUE(audio);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        // The exclusive time runs on the wall clock: forget the case before's plays.
        ostra::AudioMng::Instance()->soundName2NextPlayTime.clear();
        audio->Clear();
        Carry(c.kind);  // the eddy is launched here, by the preparation
        Launch(c.kind);
        Frame(0.05f);
        std::vector<std::string> heard;
        for (const std::string& clip : audio->played())
            for (const char* s : weaponSounds)
                if (clip.find(s) != std::string::npos) heard.push_back(s);
        if (c.sound) {
            EXPECT_EQ(heard, std::vector<std::string>{c.sound});
        } else {
            EXPECT_TRUE(heard.empty());
        }
    }
}

TEST_F(KindsLook, TheSevenKindsAreRecognisableAtAGlance) {
    auto& render = engine::RenderService::Current();
    render.Attach(engine::SoftwareRenderer::Create(480, 448));
    // The hero near the bottom right corner, with its eddy and a devil fire ball circling it; the
    // chain and the shadow go for the monsters left of it.
    MoveHero({1.8f, -2.4f, 0});
    Face({1, 0});
    Monster({1.2f, -1.6f, 0});
    Monster({-0.6f, -2.4f, 0});
    Monster({-0.9f, -0.6f, 0});
    for (BulletType k : {BulletType::FrostRay, BulletType::Poison, BulletType::Arrow, BulletType::BlackShadow,
                         BulletType::FearEddy, BulletType::FlashChain, BulletType::DevilFire})
        CarryAs(k, {.spawnCd = 0,
                    .speed = k == BulletType::DevilFire ? 0.0f : 1.0f,
                    .duration = 0,
                    .scale = k == BulletType::Poison ? 2 : 1,
                    .hurtType = 2,
                    .hurtCd = 5,
                    .hurtCount = 3,
                    .damage = 1});
    Frame(0);
    const struct {
        BulletType kind;
        engine::Vector3 at;
        float angle;
    } shots[] = {{BulletType::FrostRay, {-3.4f, 2.7f, 0}, 0},
                 {BulletType::Arrow, {2.4f, 1.2f, 0}, 30},
                 {BulletType::Poison, {-2.2f, 0.9f, 0}, 0},
                 {BulletType::BlackShadow, {-3.5f, -3.0f, 0}, 20}};
    std::vector<BulletController*> placed;
    for (const auto& s : shots) placed.push_back(Launch(s.kind));
    ASSERT_TRUE(Launch(BulletType::FlashChain));
    ASSERT_TRUE(Launch(BulletType::DevilFire));  // no speed: it rests a unit right of the centre
    engine::GameObject* view = engine::GameObject::Create("Camera");
    view->SetTag("MainCamera");
    view->transform()->SetPosition({0, 0, -10});
    view->AddComponent<engine::Camera>()->orthographicSize = 3.5f;  // 64 px per unit
    if (engine::Camera* own = Controller()->roleCamera.Get()) own->SetEnabled(false);
    for (int i = 0; i < 27; ++i) {  // the chain's first link shows at 0.2 s, its second at 0.4 s
        for (size_t k = 0; k < placed.size(); ++k) {
            ASSERT_TRUE(placed[k]);
            placed[k]->transform()->SetPosition(shots[k].at);
            placed[k]->transform()->SetLocalEulerAngles({0, 0, shots[k].angle});
        }
        Frame(1.0f / 60);
    }
    auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
    EXPECT_TRUE(
        ostra_test::MatchesGolden(*sw, "weapons_kinds_more", {.tolerance = 8, .maxDifferentPixels = 60}));
}

}  // namespace
}  // namespace kinds_test
