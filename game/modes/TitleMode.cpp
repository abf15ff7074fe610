/*
 * Runs the title screen: Init resets the UI layer stack to the title page, routes menu events to
 * GameMode switches, rebuilds the arena with its border frozen and creates a menu entity with a
 * camera and a music emitter. Update handles the fullscreen key and UI layers, keeps trying to
 * open a network link, and requests the lobby once one exists. It then moves the background camera
 * and music on. One file-level Background holds the orbit angle, tile timer, rising tile and
 * used-tile list, and is shared by the camera and tile helpers. Shutdown uses the pending mode to
 * decide whether the layers and the scene survive.
 */
#include "game/modes/TitleMode.h"

#include "engine/audio/Emitter.h"
#include "engine/core/EntityManager.h"
#include "engine/core/FrameRateController.h"
#include "engine/core/InputManager.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformCompManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/net/NetworkMgr.h"
#include "engine/net/PrematchHandlerList.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/TextComps.h"
#include "game/arena/HexGrid.h"
#include "game/arena/Palette.h"
#include "game/components/tile/ImmovableTile.h"
#include "game/match/GridCreation.h"
#include "game/match/ModeSteps.h"
#include "game/menus/MenuLayers.h"
#include "game/menus/TitleMenus.h"
#include "game/modes/GameMode.h"
#include "game/modes/LobbyMode.h"

#include <algorithm>

namespace TitleMode {

namespace {

// One full turn in radians; the orbit angle is wrapped by it before each use.
constexpr float kTwoPi = 6.2831855f;
constexpr float kOrbitRadius = 25.0f;
// Added once per UpdateBackgroundCamera call with no frame time, so a full orbit takes about 6283
// calls whatever the frame rate.
constexpr float kOrbitStep = 0.001f;
constexpr float kCameraFoV = 60.0f;
// The tile timer must pass this before another tile is chosen to rise.
constexpr float kSecondsBetweenTiles = 6.0f;
// The timer itself is the blend fraction of the rise, so with this at 1 the tile goes from start
// to end over one second.
constexpr float kRiseSeconds = 1.0f;
constexpr float kRiseHeight = 5.0f;
constexpr float kMusicVolume = 0.4f;

// Emitter sound names: the opening plays first, and UpdateMenuMusic starts this one once the
// opening has finished.
const char* const kMusic = "Music";
const char* const kOpening = "Init";

// Stays invalid until MakeMenuEntity runs; MenuMusic and UpdateBackgroundCamera check IsValid
// before touching it.
Engine::EntityHandle gMenuEntity;
Background gBackground;

// Linear search, so duplicates in the list are harmless.
bool Used(std::int32_t tile) { return std::find(gBackground.used.begin(), gBackground.used.end(), tile) != gBackground.used.end(); }

// Tiles that may still rise: movable and not risen yet.
std::vector<std::int32_t> RisableTiles()
{
    // Tile numbers are indices into grid.tiles; a tile is skipped if it is listed as used or
    // carries an ImmovableTile component.
    const HexGrid& grid = HexGrid::GetInstance();
    std::vector<std::int32_t> tiles;
    for (std::size_t i = 0; i < grid.tiles.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i);
        if (!Used(number) && !Engine::LogicManager::GetCompPtr<ImmovableTile>(grid.tiles[i]))
            tiles.push_back(number);
    }
    return tiles;
}

// False when no tile may rise any more.
bool ChooseNextTile()
{
    const std::vector<std::int32_t> tiles = RisableTiles();
    // Returning before indexing keeps the range below from being 0 to -1.
    if (tiles.empty())
        return false;
    const std::int32_t tile = tiles[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(tiles.size()) - 1))];
    const Engine::EntityHandle entity = HexGrid::GetInstance().Tile(static_cast<std::uint64_t>(tile));
    gBackground.tile = tile;
    // Recording the tile as used keeps it from being picked again.
    gBackground.used.push_back(tile);
    gBackground.from = Engine::Transform::PositionRef(entity);
    // The end point lies kRiseHeight units along the tile's own up vector from where it stands
    // now.
    gBackground.to = gBackground.from + kRiseHeight * *Engine::Transform::UpPtr(entity);
    return true;
}

// The border never rises: it is immovable, and listed as used.
void FreezeBorder()
{
    HexGrid& grid = HexGrid::GetInstance();
    // Clearing first makes a rebuilt arena start with only its border listed.
    gBackground.used.clear();
    for (const auto& edge : grid.edgeTiles) {
        for (std::int32_t number : edge) {
            Engine::LogicManager::GetInstance().AddComponent<ImmovableTile>(grid.Tile(static_cast<std::uint64_t>(number)));
            gBackground.used.push_back(number);
        }
    }
}

// The old scene is destroyed while the scene manager is idle, then the grid is created and its
// logic components initialised before going active. The border is frozen only after CreateGrid,
// because it adds components to the new tiles.
void BuildArena()
{
    GridCreation::SetDefaultSettings();
    Engine::SceneManager::SetIdle();
    Engine::SceneManager::DestroySceneImmediately();
    GridCreation::CreateGrid();
    Engine::LogicManager::GetInstance().InitializeLogicComponents();
    Engine::SceneManager::SetActive();
    FreezeBorder();
    // Blur stays on for the whole title screen; Shutdown turns it off.
    Engine::Renderer::GetInstance().blurPath = true;
    PassPaletteToRenderer(CurrentPalette);
}

void MakeMenuEntity()
{
    // The camera starts at (0,0,25) looking at the origin; the first UpdateBackgroundCamera moves
    // it to (25,0,0), angle 0 on the orbit.
    gMenuEntity = Engine::EntityMgr::GetInstance().CreateEntity();
    Engine::TransformCompManager::GetInstance().AddComponent(gMenuEntity);
    Engine::CameraManager::GetInstance().AddComponent(gMenuEntity);
    Engine::GameCamera& camera = *Engine::CameraManager::GetInstance().GetCompPtr(gMenuEntity);
    camera.SetPosition({0.0f, 0.0f, kOrbitRadius});
    camera.SetTarget(glm::vec3(0.0f));
    camera.mFoV.value = kCameraFoV;

    Engine::LogicManager::GetInstance().AddComponent<Engine::Emitter>(gMenuEntity);
    auto* music = Engine::LogicManager::GetCompPtr<Engine::Emitter>(gMenuEntity);
    music->AddSound(kMusic, "data/Sounds/Music/Menus_loop_medio.wav", false);
    music->AddSound(kOpening, "data/Sounds/Music/Menus_loop_inicial.wav", false);
    // Only the opening is played here, at kMusicVolume.
    music->Play(kOpening, false, false);
    music->SetVolume(kOpening, kMusicVolume);
}

// Null when the menu entity was never made, so both music functions can run before Init.
Engine::Emitter* MenuMusic()
{
    if (!gMenuEntity.IsValid())
        return nullptr;
    return Engine::LogicManager::GetCompPtr<Engine::Emitter>(gMenuEntity);
}

// Registered as a language handler so every text is given the new language's font.
void RefreshFonts(Engine::UI::LanguageChange&) { Engine::UI::ApplyFontToAllTexts(Engine::UI::GetLanguageFont()); }

} // namespace

Engine::EntityHandle MenuEntity() { return gMenuEntity; }

Background& GetBackground() { return gBackground; }

void UpdateBackgroundCamera()
{
    Background& b = gBackground;
    // Wrapped before use, so the angle stays in [0, 2π) when cos and sin are taken.
    if (b.angle >= kTwoPi)
        b.angle -= kTwoPi;
    // A circle of radius 25 in the XZ plane at height 0: angle 0 gives (25,0,0), angle π/2 gives
    // (0,0,25).
    const glm::vec3 eye(kOrbitRadius * std::cos(b.angle), 0.0f, kOrbitRadius * std::sin(b.angle));
    if (gMenuEntity.IsValid()) {
        Engine::Transform::PositionRef(gMenuEntity) = eye;
        // Both the transform and the camera are set, so the view and the entity agree.
        if (Engine::CameraManager::GetInstance().HasComponent(gMenuEntity))
            Engine::CameraManager::GetInstance().GetCompPtr(gMenuEntity)->SetPosition(eye);
    }
    b.angle += kOrbitStep;

    const HexGrid& grid = HexGrid::GetInstance();
    // Only a new tile restarts the timer: the last one stays where it rose.
    if (b.tileTimer > kSecondsBetweenTiles && b.used.size() < grid.tiles.size() && ChooseNextTile())
        b.tileTimer = 0.0f;
    const auto dt = static_cast<float>(Engine::FrameRateController::GetScaledDt());
    // After the rise second only the timer runs, so the tile stays where its last blend left it.
    if (b.tileTimer > kRiseSeconds) {
        b.tileTimer += dt;
        return;
    }
    const Engine::EntityHandle tile = grid.Tile(static_cast<std::uint64_t>(b.tile));
    if (tile.IsValid())
        Engine::Transform::PositionRef(tile) = b.from + (b.to - b.from) * b.tileTimer;
    b.tileTimer += dt;
}

void UpdateMenuMusic()
{
    Engine::Emitter* music = MenuMusic();
    // Nothing happens until the opening has finished playing.
    if (!music || !music->IsFinished(kOpening))
        return;
    // The loop is played with its second argument true, unlike the opening.
    music->Play(kMusic, true, false);
    music->SetVolume(kMusic, kMusicVolume);
}

void StopMenuMusic()
{
    Engine::Emitter* music = MenuMusic();
    if (!music)
        return;
    if (music->IsPlaying(kMusic)) {
        music->SetVolume(kMusic, 0.0f);
        music->Pause(kMusic);
        music->RemoveSound(kMusic);
    }
    // The opening is paused and removed whether or not the loop was playing.
    music->Pause(kOpening);
    music->RemoveSound(kOpening);
}

void Init()
{
    Engine::UI::LayerStack& stack = Engine::UI::LayerStack::GetInstance();
    NetworkMgr& network = NetworkMgr::GetInstance();
    // Whatever came before (a tutorial keeps the title's layers) goes: the
    // title starts from its own page.
    stack.Clear();
    stack.Push(&LayerCreator::BuildTitleMenu, LayerCreator::kTitleLayer);
    // A link that the peer's silence or the system ended is said over the
    // title; one that either player closed on purpose is not.
    if (network.timed_out || network.link_error)
        stack.Push(&LayerCreator::BuildConnectionLost, LayerCreator::kConnectionLostLayer);
    // Only timed_out is cleared here, after it has chosen the layer; link_error is left as it is.
    network.timed_out = 0;
    Engine::InputManager::GetInstance().cursorVisible = true;

    // The lobby's network handler is removed, so prematch events no longer reach it while the
    // title runs.
    PrematchHandlerList::Remove(&LobbyMode::OnNetworkEvent);
    MenuEvents::AddOnce(MenuEvents::ReturnToTitle, &GameMode::SwitchToTitle);
    MenuEvents::AddOnce(MenuEvents::StartMatch, &GameMode::SwitchToGameplay);
    MenuEvents::AddOnce(MenuEvents::StartTutorial, &GameMode::SwitchToTutorial);
    Engine::UI::AddLanguageHandler(&RefreshFonts);

    ResetSceneSound();
    BuildArena();
    // The menu entity is made after BuildArena has destroyed and rebuilt the scene.
    MakeMenuEntity();
}

void Update()
{
    if (Engine::InputManager::GetInstance().IsKeyTriggered(SDL_SCANCODE_F11))
        ToggleFullscreenAndSave();
    GameMode::UpdateUILayers();

    NetworkMgr& network = NetworkMgr::GetInstance();
    // While the network is initialised but not connected, a server calls listen and a client calls
    // connect on every frame.
    if (!network.connected && network.initialised) {
        if (network.server)
            network.listen();
        else
            network.connect();
    }
    // The request is repeated on each frame while either flag stays set.
    if (network.connected || network.setup_exchanged)
        GameMode::Request(GameMode::Lobby);

    UpdateBackgroundCamera();
    UpdateMenuMusic();
}

void Shutdown()
{
    Engine::Renderer::GetInstance().blurPath = false;
    // A tutorial plays under the title's pages; anything else starts clean.
    const bool tutorialNext = GameMode::Pending.Init == GameMode::Tutorial.Init;
    if (!tutorialNext)
        Engine::UI::LayerStack::GetInstance().Clear();
    // The lobby keeps the arena behind its pages and a tutorial takes the
    // music off it first; otherwise (a match, or the end of the program) the
    // scene goes now, so nothing of it outlives the run.
    if (!tutorialNext && GameMode::Pending.Init != GameMode::Lobby.Init) {
        Engine::SceneManager::SetIdle();
        Engine::SceneManager::DestroySceneImmediately();
    }
    NetworkMgr& network = NetworkMgr::GetInstance();
    network.timed_out = 0;
    // Both link flags are cleared on every exit from the title.
    network.disconnecting = 0;
}

} // namespace TitleMode
