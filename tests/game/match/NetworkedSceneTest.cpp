// Under Xvfb: the networked set-up on each side, with the game's network
// manager on a fake socket and the test playing the peer.
#include "MatchScene.h"

#include "engine/net/NetTestSupport.h"
#include "engine/render/CameraManager.h"
#include "engine/render/HUDCompManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderCompManager.h"
#include "game/arena/Palette.h"
#include "game/components/tile/ImmovableTile.h"
#include "game/match/LevelRecord.h"
#include "game/match/NetworkedScene.h"

#include <algorithm>

namespace {

using Engine::EntityHandle;
using NetTest::MakePacket;

// Reads the entity's position in world space, the space in which the host's recorded player
// position is compared.
glm::vec3 WorldPositionOf(EntityHandle entity) { return Engine::Transform::GetWorldPosition(entity); }
// Dereferences the transform's scale pointer and returns the scale by value.
glm::vec3 ScaleOf(EntityHandle entity) { return *Engine::Transform::ScalePtr(entity); }

// Fixture in which the test plays the peer: every UDP socket the network manager opens is a fake
// on this fixture's wire. Packets the test queues in wire.inbox are what the manager receives, and
// what it sends gathers in wire.sent.
class NetworkedScene : public MatchScene {
protected:
    void SetUp() override
    {
        MatchScene::SetUp();
        // The factory must be in place before client_init or server_init opens a socket; it
        // reports no error and hands out a fake tied to wire.
        Engine::Platform::SetUdpSocketFactory([this](int& error) -> std::unique_ptr<Engine::Platform::IUdpSocket> {
            error = 0;
            return std::make_unique<NetTest::FakeSocket>(wire);
        });
    }
    void TearDown() override
    {
        // NetworkMgr is a process-wide singleton, so its link and the timed_out and disconnecting
        // flags are reset here; otherwise one test's lost link would carry into the next.
        StdoutOf([] { NetworkMgr::GetInstance().Disconnect(); });
        NetworkMgr::GetInstance().timed_out = 0;
        NetworkMgr::GetInstance().disconnecting = 0;
        // An empty factory stops handing out fake sockets to later tests.
        Engine::Platform::SetUdpSocketFactory({});
        // Tests load other palettes into CurrentPalette, so a default one is restored before the
        // scene goes.
        CurrentPalette = Palette();
        MatchScene::TearDown();
    }

    static NetworkMgr& Net() { return NetworkMgr::GetInstance(); }

    // Delivers one packet as if it came from the given endpoint: its raw bytes are queued on the
    // wire and recv_everything runs at once, so any reply or state change is visible when Hear
    // returns.
    void Hear(const Net::Packet& packet, NetTest::Ipv4Endpoint from)
    {
        wire.inbox.push_back({{packet.Raw().begin(), packet.Raw().end()}, from});
        StdoutOf([] { Net().recv_everything(); });
    }

    // This side joined a host that answered.
    void JoinHost()
    {
        StdoutOf([] {
            ASSERT_TRUE(Net().client_init("127.0.0.1"));
            Net().connect();
        });
        // The host's SYN|ACK carries the server's first sequence number and acknowledges the
        // client's first, which completes the join on this side.
        Hear(MakePacket(Net::kSyn | Net::kAck, Net::kHandshakeType, NetworkMgr::kServerFirstSeq,
                        NetworkMgr::kClientFirstSeq),
             hostEnd);
        ASSERT_TRUE(Net().connected);
        // Handshake traffic is dropped so tests see only what is sent afterwards.
        wire.sent.clear();
    }

    // This side hosts a client that joined.
    void HostClient()
    {
        StdoutOf([] { ASSERT_TRUE(Net().server_init()); });
        // A three-way handshake from clientEnd: the client's SYN with its first sequence number,
        // then its ACK of the server's first.
        Hear(MakePacket(Net::kSyn, Net::kHandshakeType, NetworkMgr::kClientFirstSeq), clientEnd);
        Hear(MakePacket(Net::kAck, Net::kHandshakeType, NetworkMgr::kClientFirstSeq, NetworkMgr::kServerFirstSeq),
             clientEnd);
        ASSERT_TRUE(Net().connected);
        wire.sent.clear();
    }

    // A host's record of the arena this process builds, with the host's
    // player where the test says.
    Net::LevelRecord HostRecord(std::uint32_t palette)
    {
        // A real one-player arena is built only to capture its grid settings; the scene is
        // destroyed again below, so the client later builds everything from the record alone.
        BuildMatch(1);
        Net::LevelRecord record{};
        GridCreation::CopySettings(record);
        // The host's player goes at hostAt with hostScale, and the client's copy at
        // kClientCopyStart with unit scale.
        LevelRecord::WritePlayers(record, {hostAt, hostScale, ::NetworkedScene::kClientCopyStart, glm::vec3(1.0f)});
        // The record is decoded, its palette index replaced and its arena part written back, so
        // only the palette differs from the built grid.
        auto settings = LevelRecord::Read(record);
        settings.record.paletteIndex = palette;
        LevelRecord::WriteArena(record, settings.record);
        // Kept so the test can compare it with what the client builds from the record.
        hostImmovable = settings.record.immovableTiles;
        // The scene manager is set idle before the scene is destroyed immediately.
        Engine::SceneManager::SetIdle();
        StdoutOf([] { Engine::SceneManager::DestroySceneImmediately(); });
        return record;
    }

    // The client's set-up begun, and its first frame's step.
    ::NetworkedScene::ClientSetup BuildClient()
    {
        ::NetworkedScene::ClientSetup setup = ::NetworkedScene::ClientSetup::Waiting;
        // Both output streams are captured around the set-up, and the result of its first step
        // leaves the lambdas through the captured reference.
        StderrOf([&setup] {
            StdoutOf([&setup] {
                ::NetworkedScene::BeginClientSide(GameState::GetInstance());
                setup = ::NetworkedScene::StepClientSide(GameState::GetInstance());
            });
        });
        return setup;
    }

    // The peer's player reaches the score limit: whether this machine's view
    // shows "MedalLost" before the end of play is asked for.
    bool LocalViewShowsTheLossWhenThePeerWins()
    {
        // Setting the peer's score to its limit makes the peer the winner within the next frames.
        Player_LogicComp& peer = Component(Named("2 Player_Mouse").front());
        peer.mScore = peer.mScoreLimit;
        // The camera index of this machine's first player; a HUD element counts only if this view
        // sees it.
        const int view = Engine::CameraManager::GetInstance().GetCompPtr(Players().front())->mCameraIndex.value;
        // At most 600 frames, and none once the end of play is requested: the medal must show
        // while play still runs.
        for (int frame = 0; frame < 600 && !GameMode::EndRequested; ++frame) {
            Frame();
            // A MedalLost element with zero alpha is not yet visible, so its alpha must be above
            // zero.
            for (const auto& [entity, hud] : Engine::HUDCompManager::GetInstance().GetComponents())
                if (hud.mTextureName.value == "MedalLost" && hud.mColor.value.a > 0.0f && hud.IsSeenBy(view))
                    return true;
        }
        return false;
    }

    NetTest::FakeWire wire;
    const NetTest::Ipv4Endpoint hostEnd{0x7F000001, NetworkMgr::kDefaultPort};
    // The client HostClient hears from: another loopback address with an arbitrary port.
    const NetTest::Ipv4Endpoint clientEnd{0x7F000002, 40000};
    const glm::vec3 hostAt{1.0f, -5.0f, 2.0f};
    const glm::vec3 hostScale{1.0f, 2.0f, 1.5f};
    // Filled by HostRecord with the immovable tiles of the arena it recorded.
    std::vector<std::int32_t> hostImmovable;
};

TEST_F(NetworkedScene, TheClientBuildsTheHostsArenaInTheHostsPaletteWithTheHostsPlayerWhereItStands)
{
    // Four steps round the nine palettes from the current one, so the host's palette differs from
    // the client's: for PaletteIndex 7, (7 + 4) % 9 = 2.
    const std::uint32_t hostPalette = static_cast<std::uint32_t>((PaletteIndex + 4) % 9);
    const Net::LevelRecord record = HostRecord(hostPalette);
    ASSERT_FALSE(hostImmovable.empty());
    // The client's title had drawn another palette.
    ASSERT_TRUE(CurrentPalette.LoadFromFile(kArenaPaletteFiles[(hostPalette + 1) % 9]));
    // One local player on the client; the other player is the host's copy.
    GameScene::PlayerCount = 1;
    JoinHost();
    // A type-0 data packet numbered right after the host's handshake sequence, with the record as
    // its payload.
    Hear(MakePacket(Net::kData, 0, NetworkMgr::kServerFirstSeq + 1, 0, 1, record), hostEnd);

    ASSERT_EQ(BuildClient(), ::NetworkedScene::ClientSetup::Built);
    EXPECT_EQ(PaletteIndex, static_cast<std::int32_t>(hostPalette)) << "the client's own draw is not kept";
    EXPECT_EQ(Net().menu_mode, 0);
    EXPECT_EQ(Net().setup_exchanged, 1);
    // The two lists may come in different orders, so both are sorted before comparing; each listed
    // tile must also carry an ImmovableTile component.
    std::vector<std::int32_t> immovable = Grid().immovableTiles;
    std::sort(immovable.begin(), immovable.end());
    std::sort(hostImmovable.begin(), hostImmovable.end());
    EXPECT_EQ(immovable, hostImmovable);
    for (std::int32_t number : hostImmovable)
        EXPECT_NE(Find<ImmovableTile>(Grid().Tile(static_cast<std::uint64_t>(number))), nullptr) << number;

    ASSERT_EQ(Players().size(), 1u);
    ASSERT_EQ(Named("2 Player_Mouse").size(), 1u);
    ASSERT_EQ(Named("2 ball").size(), 1u);
    // The host's player arrives named 2 Player_Mouse, and its ball named 2 ball.
    const EntityHandle me = Players().front();
    const EntityHandle peer = Named("2 Player_Mouse").front();
    EXPECT_EQ(WorldPositionOf(peer), hostAt);
    EXPECT_EQ(ScaleOf(peer), hostScale);
    EXPECT_TRUE(Component(peer).mRemote);
    EXPECT_FALSE(Component(me).mRemote);
    // Each plays against the other's ball; both share the blank HUD.
    EXPECT_EQ(Component(peer).mOwnBall, Named("2 ball").front());
    EXPECT_EQ(Component(me).mOpponentBall, Named("2 ball").front());
    // The balls cross over: the peer's opponent ball is the local player's own ball.
    EXPECT_EQ(Component(peer).mOpponentBall, Component(me).mOwnBall);
    EXPECT_FALSE(Component(me).mSecondHud.IsNull());
    EXPECT_EQ(Component(me).mSecondHud, Component(peer).mSecondHud);
    // Both balls, and the light they cast, in the host's ball colour.
    Palette host;
    ASSERT_TRUE(host.LoadFromFile(kArenaPaletteFiles[hostPalette]));
    // Each ball's material and light are compared with colours read from the host's palette file,
    // not from CurrentPalette.
    for (const EntityHandle& ball : {Component(me).mOwnBall, Component(peer).mOwnBall}) {
        const Engine::RenderComp* look = Engine::RenderCompManager::GetInstance().GetCompPtr(ball);
        const Engine::Light* light = Engine::LightManager::GetInstance().GetCompPtr(ball);
        ASSERT_TRUE(look && light);
        EXPECT_EQ(look->mDiffuseColor.value, host.Colour(BallDiff));
        EXPECT_EQ(look->mSpecularColor.value, host.Colour(BallSpec));
        // The light's diffuse colour is cut to three components before it is compared.
        EXPECT_EQ(glm::vec3(light->mDiffuseColor.value), host.Colour(BallDiff));
    }
    // The scene is running after the build, so frames can play the match to its end.
    EXPECT_EQ(Engine::SceneManager::GetState(), Engine::SceneManager::Active);
    EXPECT_TRUE(LocalViewShowsTheLossWhenThePeerWins());
}

TEST_F(NetworkedScene, AHostileRecordIsRefusedAndTheClientGoesBackWithTheConnectionLost)
{
    // A record that decodes, built the same way as in the first test.
    Net::LevelRecord record = HostRecord(0);
    auto settings = LevelRecord::Read(record);
    // Tile number 100000 is appended to the immovable list and the arena rewritten, so the record
    // is otherwise well formed.
    settings.record.immovableTiles.push_back(100000);
    LevelRecord::WriteArena(record, settings.record);
    JoinHost();
    Hear(MakePacket(Net::kData, 0, NetworkMgr::kServerFirstSeq + 1, 0, 1, record), hostEnd);

    // The client refuses it in its first step: the set-up fails, the link is marked timed out and
    // closed, and no players exist.
    EXPECT_EQ(BuildClient(), ::NetworkedScene::ClientSetup::Failed);
    EXPECT_EQ(Net().timed_out, 1);
    EXPECT_EQ(Net().connected, 0);
    EXPECT_TRUE(Named("2 Player_Mouse").empty());
    EXPECT_TRUE(Players().empty()) << "nothing is built from a refused record";
}

// The client waits frame by frame, its link in the menus' mode, for as long
// as the link lives; a closed link ends the wait and the title will say
// why. A record taken before ends it with nothing built.
TEST_F(NetworkedScene, TheClientsWaitForTheArenaLastsAsLongAsTheLink)
{
    // Joined, but no record heard yet: the first step keeps waiting, with the link in menu mode.
    JoinHost();
    EXPECT_EQ(BuildClient(), ::NetworkedScene::ClientSetup::Waiting);
    EXPECT_EQ(Net().menu_mode, 1) << "nothing of a match not built yet is served";
    // The host's FIN closes the link; the next step sees this and fails, leaving timed_out set for
    // the title to report.
    Hear(MakePacket(Net::kFin, Net::kFinType, NetworkMgr::kServerFirstSeq + 1), hostEnd);
    StderrOf([] { EXPECT_EQ(::NetworkedScene::StepClientSide(GameState::GetInstance()), ::NetworkedScene::ClientSetup::Failed); });
    EXPECT_EQ(Net().timed_out, 1);
    EXPECT_TRUE(Players().empty());

    // A fresh join with setup_exchanged already set stands for a record taken earlier: the step
    // reports Built without building any players.
    JoinHost();
    Net().setup_exchanged = 1;
    EXPECT_EQ(BuildClient(), ::NetworkedScene::ClientSetup::Built);
    EXPECT_TRUE(Players().empty());
}

TEST_F(NetworkedScene, TheHostSendsItsArenaOnceItsPlayerStandsAndPlacesTheClientsCopy)
{
    // PlayerCount is 2 going in, which checks that the host's side reduces it to 1.
    HostClient();
    GameScene::PlayerCount = 2;
    StderrOf([] { StdoutOf([] { ::NetworkedScene::BuildServerSide(GameState::GetInstance()); }); });
    EXPECT_EQ(GameScene::PlayerCount, 1) << "one player on each machine";
    EXPECT_EQ(Net().menu_mode, 0);
    ASSERT_EQ(Players().size(), 1u);

    std::vector<Net::Packet> levels;
    // Every datagram sent is reread as a packet; type 0 with only the data flag marks the level
    // record, and exactly one must go out, asking for acknowledgement.
    for (const auto& each : wire.sent) {
        Net::Packet packet;
        std::copy(each.bytes.begin(), each.bytes.end(), packet.Raw().begin());
        if (packet.Header().type == 0 && packet.Header().flags == Net::kData)
            levels.push_back(packet);
    }
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.front().Header().needsAck, 1);
    Net::LevelRecord record{};
    // The record is read from the first record.size() bytes of the packet's payload.
    std::copy_n(levels.front().Payload().begin(), record.size(), record.begin());
    const auto decoded = LevelRecord::Read(record);
    ASSERT_TRUE(decoded) << decoded.problem;
    EXPECT_EQ(decoded.record.paletteIndex, static_cast<std::uint32_t>(PaletteIndex));
    EXPECT_EQ(decoded.record.immovableTiles, Grid().immovableTiles);
    const EntityHandle me = Players().front();
    EXPECT_EQ(decoded.record.players.hostPosition, WorldPositionOf(me));
    EXPECT_EQ(decoded.record.players.hostScale, ScaleOf(me));
    // The client's copy is scaled from the grid: a third of the tile scale across and twice that
    // in height, so a tileScale.x of 3 gives (1, 2, 1).
    const float s = Grid().tileScale.x / 3.0f;
    EXPECT_EQ(decoded.record.players.clientPosition, glm::vec3(3.0f, 0.0f, 50.0f));
    EXPECT_EQ(decoded.record.players.clientScale, glm::vec3(s, 2.0f * s, s));

    ASSERT_EQ(Named("2 Player_Mouse").size(), 1u);
    const EntityHandle copy = Named("2 Player_Mouse").front();
    // The host places its copy at the same spot it wrote in the record.
    EXPECT_EQ(WorldPositionOf(copy), glm::vec3(3.0f, 0.0f, 50.0f));
    EXPECT_TRUE(Component(copy).mRemote);
    EXPECT_EQ(Component(copy).mOwnBall, Named("2 ball").front());
    EXPECT_EQ(Component(me).mOpponentBall, Named("2 ball").front());
    EXPECT_EQ(Component(copy).mOpponentBall, Named("ball").front());
    EXPECT_EQ(Component(copy).mSecondHud.IsNull(), false);

    // The client's acknowledgement completes the set-up.
    Hear(MakePacket(Net::kAck, 0, 200, levels.front().Header().seq), clientEnd);
    EXPECT_EQ(Net().setup_exchanged, 1);
    EXPECT_TRUE(LocalViewShowsTheLossWhenThePeerWins());
}

// The host sees its peer's player: drawn in player 2's red where it stands
// before the host's view, and gone from the picture when it stands aside.
TEST_F(NetworkedScene, ThePeersPlayerIsDrawnInItsPlayersColour)
{
    HostClient();
    StderrOf([] { StdoutOf([] { ::NetworkedScene::BuildServerSide(GameState::GetInstance()); }); });
    ASSERT_EQ(Named("2 Player_Mouse").size(), 1u);
    const EntityHandle me = Players().front();
    const EntityHandle copy = Named("2 Player_Mouse").front();
    // The host's view is placed at (-20, 0, 0), looking along +x.
    Engine::GameCamera& view = *Engine::CameraManager::GetInstance().GetCompPtr(me);
    const glm::vec3 eye(-20.0f, 0.0f, 0.0f);
    view.SetPosition(eye);
    view.SetTarget(eye + glm::vec3(1.0f, 0.0f, 0.0f));
    // Moves the copy, updates the transforms so the renderer sees the move, renders, and counts
    // red-dominated samples. It takes every fourth pixel each way of a 1280 by 720 frame, 320 ×
    // 180 = 57600 samples.
    const auto redPixels = [&](const glm::vec3& copyAt) {
        Engine::Transform::SetWorldPosition(copy, copyAt);
        Engine::TransformCompManager::GetInstance().Update();
        Engine::Renderer::GetInstance().Render();
        int red = 0;
        for (int y = 0; y < 720; y += 4) {
            for (int x = 0; x < 1280; x += 4) {
                const std::array<int, 3> rgb = PixelAt(x, y);
                red += rgb[0] > 150 && rgb[1] < 60 && rgb[2] < 60;
            }
        }
        return red;
    };
    // Eight units ahead the copy is in view, and eight behind it is not; the first must give over
    // 200 more red samples than the second.
    const int before = redPixels(eye + glm::vec3(8.0f, 0.0f, 0.0f));
    ASSERT_TRUE(SaveScreenshot("net-peer-before-host"));
    const int aside = redPixels(eye + glm::vec3(-8.0f, 0.0f, 0.0f));
    EXPECT_GT(before, aside + 200) << "red samples with the peer before the view: " << before << ", aside: " << aside;
}

} // namespace
