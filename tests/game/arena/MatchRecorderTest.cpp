/*
 * Tests the MatchRecorder singleton. FrameWeight is checked against fixed cases. Update is checked
 * as it pushes the live frame into a 500-frame ring, keeps the best-weighted moment as the
 * playback list and sets the followed player. Playback is checked as it calls replay hooks,
 * changes renderer flags and returns to live. Moment points and the KillCamHud overlay are checked
 * against isLive and isTutorial. The recorder outlives each test, so the Recorder fixture resets
 * it and counts hook calls in static counters.
 */
#include "engine/core/EntityManager.h"
#include "engine/core/EntityNameCompManager.h"
#include "engine/net/NetworkMgr.h"
#include "engine/render/Renderer.h"
#include "engine/core/SceneManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/render/HUDCompManager.h"
#include "game/match/KillCamHud.h"
#include "game/arena/HookCheck.h"
#include "game/arena/MatchRecorder.h"
#include "support/CapturedOutput.h"

#include <gtest/gtest.h>

namespace {

// Frames pushed through the live recorder, each with the given points.
void Record(MatchRecorder& recorder, int frames, float points0 = 0.0f, float points1 = 0.0f)
{
    // Points are set before each Update because Update starts the live frame afresh.
    for (int i = 0; i < frames; ++i) {
        recorder.live.points0 = points0;
        recorder.live.points1 = points1;
        recorder.Update();
    }
}

// From the cases: value 10000 weighs 4166 at index 0, 16666 at index 250 and 4266 at index 499, so
// the middle is about four times the ends. Zero stays zero and a negative value keeps its sign.
TEST(MomentWeights, FramesInTheMiddleOfTheRingWeighFourTimesTheEnds)
{
    const MatchRecorder& recorder = MatchRecorder::GetInstance();
    struct Case {
        std::int32_t value;
        std::uint32_t index;
        std::int32_t weight;
    };
    for (const Case& c : {Case{10000, 0, 4166}, Case{10000, 250, 16666}, Case{10000, 499, 4266}, Case{100, 0, 41},
                          Case{100, 250, 166}, Case{0, 250, 0}, Case{1500, 250, 2500}, Case{-100, 250, -166}}) {
        EXPECT_EQ(recorder.FrameWeight(c.value, c.index), c.weight) << c.value << " at " << c.index;
    }
}

class Recorder : public ::testing::Test {
protected:
    // A match or a replay of a test before these (the binary may run in any
    // order) leaves a best score, frames and counts behind; the hooks count
    // for the whole process: each test counts from 0.
    void SetUp() override
    {
        recorder.GoLive();
        sGoalBalls = sStunAreas = sForcefields = sFinished = 0;
        // Hooks are installed for each test; TearDown replaces them with an empty set so nothing
        // counts into these statics afterwards.
        recorder.SetReplayHooks(Hooks());
    }
    void TearDown() override
    {
        // Both lists are emptied and the live flag and best score are reset, since the singleton
        // is shared with every later test.
        MatchRecorder::ClearFrameList(recorder.playback);
        MatchRecorder::ClearFrameList(recorder.ring);
        recorder.isLive = 1;
        recorder.bestScore = 0;
        recorder.SetReplayHooks({});
    }

    static MatchRecorder::ReplayHooks Hooks()
    {
        MatchRecorder::ReplayHooks hooks;
        hooks.spawnGoalBall = [] { ++sGoalBalls; };
        // Each replayed stun area is expected at (-1000,-1000,-1000).
        hooks.spawnStunArea = [](Engine::EntityHandle, const glm::vec3& at) {
            ++sStunAreas;
            EXPECT_EQ(at, glm::vec3(-1000.0f));
        };
        hooks.spawnForcefield = [](const glm::vec3&) { ++sForcefields; };
        hooks.playbackFinished = [] { ++sFinished; };
        return hooks;
    }

    static inline int sGoalBalls = 0;
    static inline int sStunAreas = 0;
    static inline int sForcefields = 0;
    static inline int sFinished = 0;
    MatchRecorder& recorder = MatchRecorder::GetInstance();
};

TEST_F(Recorder, AQuietMatchKeepsReplayingItsLast500FramesFollowingPlayerOne)
{
    // 620 frames with no points: the ring is capped at 500, no moment scores, and the whole ring
    // becomes the playback list.
    Record(recorder, 620);
    EXPECT_EQ(recorder.ring.size(), 500u) << "the 501st frame drops the oldest";
    EXPECT_EQ(recorder.bestScore, 0);
    EXPECT_EQ(recorder.focusPlayer, 0);
    EXPECT_EQ(recorder.playback.size(), 500u);
    EXPECT_EQ(recorder.playback.back().get(), recorder.ring.back().get()) << "the frames are shared, not copied";
}

TEST_F(Recorder, TheBestMomentWinsAndATieKeepsTheEarlierOne)
{
    Record(recorder, 10);
    // The scoring frame sits at ring index 10, so its weight is FrameWeight(1500, 10).
    Record(recorder, 1, 0.0f, 1500.0f);
    EXPECT_EQ(recorder.focusPlayer, 1);
    const std::int32_t best = recorder.bestScore;
    EXPECT_EQ(best, recorder.FrameWeight(1500, 10));
    const MatchFrame* chosen = recorder.playback.back().get();

    // Player 1's equal moment at the same ring place does not take over.
    MatchRecorder::ClearFrameList(recorder.ring);
    Record(recorder, 10);
    // Player 0 gets the same 1500 at the same index, so the weight only equals the best; the
    // earlier choice and its player stay.
    Record(recorder, 1, 1500.0f, 0.0f);
    EXPECT_EQ(recorder.focusPlayer, 1);
    EXPECT_EQ(recorder.bestScore, best);
    EXPECT_EQ(recorder.playback.back().get(), chosen);

    // Points below one weigh nothing.
    Record(recorder, 1, 0.9f, 0.0f);
    EXPECT_EQ(recorder.bestScore, best);

    // 3000 at index 11 outweighs the earlier best, so the focus moves to player 0.
    Record(recorder, 1, 3000.0f, 0.0f);
    EXPECT_EQ(recorder.focusPlayer, 0);
    EXPECT_GT(recorder.bestScore, best);
}

TEST_F(Recorder, ANetworkedMatchAlwaysFollowsThisMachinesPlayer)
{
    NetworkMgr::GetInstance().connected = 1;
    Record(recorder, 5);
    // Player 1 scores, yet with a link open the focus stays on player 0.
    Record(recorder, 1, 0.0f, 3000.0f);
    EXPECT_GT(recorder.bestScore, 0);
    EXPECT_EQ(recorder.focusPlayer, 0);
    // Reset so later tests run unconnected.
    NetworkMgr::GetInstance().connected = 0;
}

TEST_F(Recorder, TheNewestFrameKeepsEachPlayersCamera)
{
    recorder.live.players[0].camp = {1, 2, 3};
    recorder.live.players[0].camt = {4, 5, 6};
    recorder.live.players[1].camp = {7, 8, 9};
    recorder.Update();
    const MatchFrame& newest = *recorder.ring.back();
    EXPECT_EQ(newest.cams[0], (MatchCameraRecord{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(newest.cams[1].pos, glm::vec3(7, 8, 9));
    // After Update the live frame equals a new MatchFrame sized to the tile count.
    EXPECT_EQ(recorder.live, MatchFrame(recorder.live.tiles.size())) << "the live frame starts afresh";
}

TEST_F(Recorder, PlaybackShowsEachFrameOnceThenReturnsToLive)
{
    const std::string said = StdoutOf([&] {
        Record(recorder, 3);
        // The oldest frame asks for a goal ball, two stun areas and one forcefield, so the first
        // replayed Update fires those hooks once, twice and once.
        recorder.playback.front()->goalBall.active = 1;
        recorder.playback.front()->stunAreas.resize(2);
        recorder.playback.front()->forceFields.resize(1);
        recorder.isLive = 0;

        recorder.Update();
        EXPECT_EQ(sGoalBalls, 1);
        EXPECT_EQ(sStunAreas, 2);
        EXPECT_EQ(sForcefields, 1);
        // Each replayed Update takes one frame off the playback list: 3 becomes 2.
        EXPECT_EQ(recorder.playback.size(), 2u);
        EXPECT_EQ(NetworkMgr::GetInstance().flow_flags[1], 1) << "no per-frame state goes out";
        EXPECT_TRUE(Engine::Renderer::GetInstance().postProcessing.flag1);
        EXPECT_FALSE(Engine::Renderer::GetInstance().renderingEnabled) << "the kill camera draws the frame";

        recorder.Update();
        EXPECT_EQ(sFinished, 0);
        recorder.Update();
        // The third Update takes the last of the three frames, fires playbackFinished once and
        // clears the ring.
        EXPECT_EQ(sFinished, 1);
        EXPECT_TRUE(recorder.isLive);
        EXPECT_TRUE(recorder.ring.empty());
    });
    EXPECT_NE(said.find("Cam idx: 1"), std::string::npos) << "player 1's own view";

    // The first Update after going live turns normal rendering back on and clears flag1.
    recorder.Update();
    EXPECT_TRUE(Engine::Renderer::GetInstance().renderingEnabled) << "live again: the normal pass draws";
    EXPECT_FALSE(Engine::Renderer::GetInstance().postProcessing.flag1);
}

TEST_F(Recorder, EnoughPerkObjectsAreLeftAlone)
{
    Engine::EntityMgr& entities = Engine::EntityMgr::GetInstance();
    std::vector<Engine::EntityHandle> objects;
    // Two StunTile entities and one FFTile entity already exist before the replay.
    for (const char* name : {"StunTile", "StunTile", "FFTile"}) {
        objects.push_back(entities.CreateEntity());
        Engine::SetEntityName(objects.back(), name);
    }
    Record(recorder, 1);
    recorder.playback.front()->stunAreas.resize(3);
    recorder.playback.front()->forceFields.resize(1);
    recorder.isLive = 0;
    StdoutOf([&] { recorder.Update(); });
    // The frame asks for 3 stun areas and 1 forcefield: with 2 and 1 already present, only 1 stun
    // area and no forcefield are spawned.
    EXPECT_EQ(sStunAreas, 1);
    EXPECT_EQ(sForcefields, 0);

    // Left standing, they would be enough for every replay after this one.
    for (const Engine::EntityHandle& object : objects)
        entities.DestroyEntity(object);
    // Flush applies the destruction before the next test.
    entities.Flush();
}

// Without its hooks a replay still runs out and goes live; each missing
// hook is named once, however many frames ask for it.
TEST_F(Recorder, AReplayWithoutItsHooksNamesEachMissingOneOnce)
{
    recorder.SetReplayHooks({});
    // Reset so this test sees the first report of each hook.
    ForgetReportedHooks();
    Record(recorder, 2);
    for (const MatchRecorder::FramePtr& frame : recorder.playback)
        frame->goalBall.active = 1;
    recorder.isLive = 0;
    std::string said;
    // Two frames both ask for the goal ball, and the third Update finishes the replay; stdout is
    // captured and stderr is kept for checking.
    StdoutOf([&] { said = StderrOf([&] { Record(recorder, 3); }); });
    EXPECT_TRUE(recorder.isLive);
    EXPECT_EQ(said, "[Hooks] MatchRecorder::ReplayHooks::spawnGoalBall is not installed; the match goes on without what it "
                    "does.\n[Hooks] MatchRecorder::ReplayHooks::playbackFinished is not installed; the match goes on "
                    "without what it does.\n");
}

TEST_F(Recorder, AnEmptyPlaybackReturnsAtOnceAndTheCameraDrawsNothing)
{
    // Nothing has been recorded, so the playback list is empty when the replay starts.
    recorder.isLive = 0;
    recorder.isTutorial = 1;
    Engine::Renderer::GetInstance().renderingEnabled = true;
    const std::string said = StdoutOf([&] { recorder.Update(); });
    EXPECT_EQ(said, "");
    // The finish hook still fires once and the recorder is live after one Update, with rendering
    // left on.
    EXPECT_EQ(sFinished, 1);
    EXPECT_TRUE(recorder.isLive);
    EXPECT_TRUE(Engine::Renderer::GetInstance().renderingEnabled);
    EXPECT_FALSE(Engine::Renderer::GetInstance().postProcessing.flag2) << "a tutorial has no replay look";
    recorder.isTutorial = 0;
}

TEST_F(Recorder, MomentPointsGoToTheActingPlayersSide)
{
    // From the totals: player 1's points go to points0 and player 2's to points1, giving 1500 and
    // 170.
    recorder.AddMomentPoints(1, MatchRecorder::HitOpponent);
    recorder.AddMomentPoints(2, MatchRecorder::Running);
    recorder.AddMomentPoints(2, MatchRecorder::TileBend);
    recorder.AddMomentPoints(0, MatchRecorder::GoalBallGoal);
    EXPECT_EQ(recorder.live.points0, 1500.0f);
    EXPECT_EQ(recorder.live.points1, 170.0f);
    recorder.isLive = 0;
    // With isLive off the call adds nothing.
    recorder.AddMomentPoints(1, MatchRecorder::HitOpponent);
    EXPECT_EQ(recorder.live.points0, 1500.0f) << "a replay counts no moments";
}

TEST_F(Recorder, TheOverlayShowsDuringAReplayOnlyAndATutorialKeepsItsOwn)
{
    const Engine::EntityHandle entity = Engine::EntityMgr::GetInstance().CreateEntity();
    Engine::HUDCompManager& huds = Engine::HUDCompManager::GetInstance();
    huds.AddComponent(entity);
    Engine::SceneManager::SetActive();
    Engine::LogicManager::GetInstance().AddComponent<KillCamHud>(entity);
    auto* overlay = Engine::LogicManager::GetCompPtr<KillCamHud>(entity);
    std::string& texture = huds.GetCompPtr(entity)->mTextureName.value;

    recorder.isLive = 0;
    overlay->Update();
    // During a replay the overlay shows RecordingHud; live it clears the texture to empty.
    EXPECT_EQ(texture, "RecordingHud");
    recorder.isLive = 1;
    overlay->Update();
    EXPECT_EQ(texture, "");

    // In a tutorial replay a texture set elsewhere is left as it is.
    texture = "TutorialArrow";
    recorder.isTutorial = 1;
    recorder.isLive = 0;
    overlay->Update();
    EXPECT_EQ(texture, "TutorialArrow");
    recorder.isTutorial = 0;
    // The logic components are cleared so the overlay does not run in later tests.
    Engine::LogicManager::GetInstance().Clear();
}

} // namespace
