/*
 * Builds the title's menu pages as layers: each Build function fills a LayerBuild with a root
 * canvas and widgets, wires buttons to open a layer, close the current one or run an action, and
 * sets which widget has focus. The host's waiting page and the connecting page each run a
 * per-frame check that pops the page once the network manager is no longer initialised, and pushes
 * an error page only when that came from a failure. The error and lost-link pages read the
 * manager's link_error through TakeLinkError, which zeroes it, so only the first of them shows the
 * system's words. The logo is resized every frame from its texture's aspect and the root's pixel
 * size.
 */
#include "game/menus/TitleMenus.h"

#include "engine/net/NetworkMgr.h"
#include "engine/platform/UdpSocket.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/SpriteRenderComp.h"
#include "engine/ui/TextComps.h"
#include "game/match/GameState.h"
#include "game/menus/AddressField.h"
#include "game/menus/CreditsMenu.h"
#include "game/menus/JoinAddress.h"
#include "game/menus/MenuActions.h"
#include "game/menus/MenuHelpers.h"
#include "game/menus/MenuLayers.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/PrematchMenus.h"
#include "game/menus/PrematchState.h"
#include "game/menus/TutorialMenu.h"
#include "game/menus/WidgetKit.h"

#include <cstdio>
#include <utility>

namespace LayerCreator {

using Engine::UI::Canvas;
using Engine::UI::IElement;
using Engine::UI::Widget;

namespace {

// Text ids.
constexpr std::uint32_t kPlay = 0;
constexpr std::uint32_t kQuit = 1;
constexpr std::uint32_t kOptions = 2;
constexpr std::uint32_t kHost = 3;
constexpr std::uint32_t kJoin = 4;
constexpr std::uint32_t kLocalMatch = 5;
constexpr std::uint32_t kCancel = 8;
constexpr std::uint32_t kAddressPrompt = 10;
constexpr std::uint32_t kConnect = 15;
constexpr std::uint32_t kConnecting = 17;
constexpr std::uint32_t kWaitingForPlayer = 18;
constexpr std::uint32_t kTitleBack = 19;
constexpr std::uint32_t kYesQuit = 31;
constexpr std::uint32_t kNo = 32;
constexpr std::uint32_t kReallyQuit = 35;
constexpr std::uint32_t kStopHosting = 36;
constexpr std::uint32_t kConnectionLost = 37;
constexpr std::uint32_t kOk = 38;
constexpr std::uint32_t kCredits = 41;
constexpr std::uint32_t kPortInUse = 81;
constexpr std::uint32_t kNotAnAddress = 82;
constexpr std::uint32_t kHostSystemReason = 83;
constexpr std::uint32_t kJoinSystemReason = 84;
constexpr std::uint32_t kPortOutOfRange = 92;
constexpr std::uint32_t kTutorialsButton = 97;

constexpr float kLogoHeight = 0.4f;
constexpr float kAddressTextSize = 0.7f;
// The message pages' box is as wide as their panel; the OK in it keeps the
// width of a box of 0.3.
constexpr glm::vec2 kMessageBoxSize{0.48f, 0.45f};
constexpr float kMessageOkWidth = 0.3f / kMessageBoxSize.x;

Widget* Button(Canvas& parent, std::uint32_t textId) { return MakeLocaleTextWidget(parent, textId, kButton); }

const Engine::Texture* LogoTexture()
{
    // May be null when no texture has this name; SizeLogo then gives the logo a zero size instead
    // of sizing it.
    return Engine::Renderer::GetInstance().textures.Find("SolvaneLogo");
}

void SizeLogo(IElement& logo)
{
    const Engine::Texture* texture = LogoTexture();
    // Pixel size of the root, so the relative width can undo the window's aspect and keep the
    // logo's proportions.
    const glm::vec2 rootPixels = logo.GetRoot()->absoluteSize;
    logo.SetRelativeSize(texture ? LogoRelativeSize(texture->Width(), texture->Height(), rootPixels)
                                 : glm::vec2(0.0f));
}

// A message and OK, in a box that keeps its pixel size when the window
// changes. The message, and the system's words under it when there are
// any, sit on a dark panel wider than the OK: the title's background is
// bright and busy on some palettes, and a long sentence needs the width to
// stay large enough to read. A sentence too long for one line at a size
// that reads goes onto two.
void BuildMessagePage(LayerBuild& build, std::uint32_t textId, const std::string& systemWords = {})
{
    Canvas& root = MakeRoot(build);
    Canvas& box = MakeCanvas(root, kMessageBoxSize);
    box.SetSizeMode(IElement::kAbsolute);
    auto* panel = box.Make<Canvas>();
    AddSprite(*panel, kBackgroundColour);
    std::vector<IElement*> lines{MakeLocaleTextWidget(*panel, textId, kPlain)};
    if (!systemWords.empty()) {
        // The system's text is English; every language's font draws it.
        Widget* words = MakePureTextWidget(*panel, u"", kPlain);
        PureTextOf(*words)->SetText(systemWords);
        lines.push_back(words);
    }
    for (IElement* line : lines)
        line->GetComp<Engine::UI::BaseTextComp>()->AllowWrap();
    SpreadVertically(lines, 0.1f);
    Widget* ok = Button(box, kOk);
    ClosesLayer(*ok);
    // Panel over the OK; the panel's own lines were spread first, so this places the two blocks
    // within the box.
    SpreadVertically({panel, ok}, 0.4f);
    ok->SetRelativeSize(kMessageOkWidth, 0);
    root.Layout();
    // Focus on OK, so a single confirm closes the message.
    build.focus = ok;
}

// The system's error that kept the link shut or ended it, taken by the page
// that says it: no later page tells it again.
int TakeLinkError() { return std::exchange(NetworkMgr::GetInstance().link_error, 0); }

} // namespace

bool CloseWhenLinkNotOpen(Engine::UI::CustomUpdateComp& comp, const char* message)
{
    const NetworkMgr& network = NetworkMgr::GetInstance();
    if (network.initialised)
        return false;
    // The pop is requested in both cases, the player's own stop or a failure; only the return
    // value tells the caller whether to push an error page.
    StackOf(*comp.owner).RequestPop();
    // The player's own stop or cancel: nothing failed. A failed send
    // disconnects too, but leaves its error.
    if (network.disconnecting && !network.link_error)
        return false;
    // Only failures reach stderr; the callers' messages carry their own newline.
    std::fputs(message, stderr);
    return true;
}

void CloseHostWaitWhenNotOpen(Engine::UI::CustomUpdateComp& comp)
{
    // The player sees why over the play menu.
    if (CloseWhenLinkNotOpen(comp, "Could not host: the server's socket failed (see above). Back to the play menu.\n"))
        StackOf(*comp.owner).RequestPush(&BuildHostError, kHostErrorLayer);
}

void CloseConnectingWhenNotOpen(Engine::UI::CustomUpdateComp& comp)
{
    // On a failed join the address page is left below, and BuildJoinError then reads and clears
    // the link error.
    if (CloseWhenLinkNotOpen(comp, "Could not join: the client's socket failed (see above). Back to the address.\n"))
        StackOf(*comp.owner).RequestPush(&BuildJoinError, kJoinErrorLayer);
}

glm::vec2 LogoRelativeSize(int textureWidth, int textureHeight, const glm::vec2& rootPixels)
{
    // Guards the divisions below: a zero texture height or root width would divide by zero, so the
    // logo gets no width.
    if (textureHeight <= 0 || rootPixels.x <= 0.0f)
        return {0.0f, kLogoHeight};
    // Integer division: a 1920x1080 texture gives 1, and in a 1600x900 root the width is 1 * 0.4 *
    // 900 / 1600 = 0.225; an 800x200 texture gives 4 and a width of 0.9.
    const int aspect = textureWidth / textureHeight;
    return {static_cast<float>(aspect) * kLogoHeight * rootPixels.y / rootPixels.x, kLogoHeight};
}

void FitLogo(Engine::UI::CustomUpdateComp& comp) { SizeLogo(*comp.owner); }

std::u16string WaitingText(std::uint32_t textId, std::time_t seconds)
{
    // Zero to three dots, one more each second and back to none every four seconds.
    const auto dots = static_cast<std::size_t>(seconds % 4);
    return Engine::UI::GetLocaleText(textId) + std::u16string(dots, u'.');
}

void ShowWaitingText(Engine::UI::CustomUpdateComp& comp, std::uint32_t textId)
{
    // An element without pure text is left as it is.
    if (auto* text = PureTextOf(*comp.owner))
        text->SetText(WaitingText(textId, std::time(nullptr)));
}

void BuildTitleMenu(LayerBuild& build)
{
    Canvas& root = MakeRoot(build);

    auto* logo = root.Make<Widget>();
    logo->position = glm::vec2(0.0f, 0.5f);
    logo->MakeComp<Engine::UI::SpriteRenderComp>(LogoTexture(), glm::vec4(1.0f));
    RunsEveryFrame(*logo, &FitLogo);
    // Sized once now, so the first frame is right before FitLogo first runs.
    SizeLogo(*logo);

    Canvas& list = MakeCanvas(root, {0.3f, 0.45f}, {0.0f, -0.25f});
    Widget* play = Button(list, kPlay);
    OpensLayer(*play, &BuildPlayMenu, kPlayLayer);
    Widget* options = Button(list, kOptions);
    OpensLayer(*options, &BuildOptionsMenu, kOptionsLayer);
    Widget* tutorials = Button(list, kTutorialsButton);
    OpensLayer(*tutorials, &BuildTutorialMenu, kTutorialLayer);
    Widget* credits = Button(list, kCredits);
    OpensLayer(*credits, &BuildCreditsMenu, kCreditsLayer);
    Widget* quit = Button(list, kQuit);
    OpensLayer(*quit, &BuildConfirmQuit, kConfirmQuitLayer);
    SpreadVertically({play, options, tutorials, credits, quit}, 0.3f);
    // Play is focused first on the title.
    build.focus = play;
}

void BuildPlayMenu(LayerBuild& build)
{
    // Runs each time this page is built, before any of its buttons can start a host, a join or a
    // local match.
    ResetPrematchState();
    Canvas& root = MakeRoot(build, {0.3f, 0.45f});
    Widget* host = Button(root, kHost);
    OpensLayer(*host, &BuildHostWaitMenu, kHostWaitLayer);
    // If StartServer leaves the manager uninitialised, the waiting page's per-frame check closes
    // it again and pushes the host error.
    Runs(*host, &Call<&StartServer>);
    Widget* join = Button(root, kJoin);
    OpensLayer(*join, &BuildEnterAddressMenu, kEnterAddressLayer);
    Widget* local = Button(root, kLocalMatch);
    OpensLayer(*local, &BuildLocalPrematch, kLocalPrematchLayer);
    Widget* back = Button(root, kTitleBack);
    ClosesLayer(*back);
    SpreadVertically({host, join, local, back}, 0.4f);
    // The local match is the button focused first.
    build.focus = local;
}

void BuildHostWaitMenu(LayerBuild& build)
{
    Canvas& root = MakeRoot(build);
    Widget* waiting = MakePureTextWidget(root, u"", kBackground);
    Place(*waiting, {0.0f, 0.5f}, {0.6f, 0.12f});
    // Each instantiation of the template binds one text id; the text is rewritten every frame so
    // the dots move.
    RunsEveryFrame(*waiting, &UpdateWaitingText<kWaitingForPlayer>);
    Widget* stop = Button(root, kStopHosting);
    Place(*stop, {0.0f, -0.5f}, {0.5f, 0.12f});
    ClosesLayer(*stop);
    // Stopping leaves the manager uninitialised too; the per-frame check below tells it from a
    // failure because it is disconnecting with no link error, so no error page follows.
    Runs(*stop, &Call<&CloseServer>);
    RunsEveryFrame(*stop, &CloseHostWaitWhenNotOpen);
    build.focus = stop;
}

void BuildEnterAddressMenu(LayerBuild& build)
{
    Canvas& root = MakeRoot(build, {0.5f, 0.5f});
    auto* box = root.Make<Canvas>();
    AddSprite(*box, kBackgroundColour);
    auto* buttons = root.Make<Canvas>();
    SpreadVertically({box, buttons}, 0.1f);

    // The prompt takes the language's font; the address is digits, full
    // stops and colons, which every font has, so it stays in "Latin".
    PushTextStyle(kAddressTextSize);
    Widget* prompt = MakeLocaleTextWidget(*box, kAddressPrompt, kPlain);
    Widget* field = MakePureTextWidget(*box, u"", kPlain);
    PopTextStyle(1);
    Engine::UI::PureTextComp* fieldText = PureTextOf(*field);
    fieldText->SetFont(Engine::UI::GetFontForLanguage(0));
    SpreadVertically({prompt, field}, 0.2f);

    auto* address = field->MakeComp<EnterIPComponent>(fieldText);
    GameState& state = GameState::GetInstance();
    // An address typed before is kept; only an empty one is loaded from what was saved.
    if (state.joinAddress.empty())
        LoadIPToConnect(state);
    address->SetText(state.joinAddress);
    address->MakeActive();
    // Marks the layer as taking typed text, for the active address field.
    build.takesText = true;

    Widget* connect = Button(*buttons, kConnect);
    // Reads the field's text and tries it; a bad address or port leads to the pages at the end of
    // this namespace.
    Runs(*connect, &Call<&ConnectToTypedAddress>);
    Widget* back = Button(*buttons, kTitleBack);
    ClosesLayer(*back);
    SpreadVertically({connect, back}, 0.2f);
    build.focus = connect;
}

void BuildConnectingMenu(LayerBuild& build)
{
    Canvas& root = MakeRoot(build);
    Canvas& menu = MakeCanvas(root, {0.5f, 0.35f});
    Widget* waiting = MakePureTextWidget(menu, u"", kBackground);
    Place(*waiting, {0.0f, 1.0f}, {1.0f, 0.3f}, {0.0f, -1.0f});
    RunsEveryFrame(*waiting, &UpdateWaitingText<kConnecting>);
    Widget* cancel = Button(menu, kCancel);
    Place(*cancel, {0.0f, -1.0f}, {1.0f, 0.3f}, {0.0f, 1.0f});
    ClosesLayer(*cancel);
    Runs(*cancel, &Call<&AbortClientConnection>);
    // Same check as the host's page: cancel closes silently, a failed socket pushes the join
    // error.
    RunsEveryFrame(*cancel, &CloseConnectingWhenNotOpen);
    build.focus = cancel;
}

void BuildConfirmQuit(LayerBuild& build)
{
    Canvas& root = MakeRoot(build);
    Widget* question = MakeLocaleTextWidget(root, kReallyQuit, kBackground);
    Place(*question, {0.0f, 0.3f}, {0.5f, 0.1f});
    Widget* no = Button(root, kNo);
    Place(*no, {-0.3f, -0.3f}, {0.2f, 0.1f});
    ClosesLayer(*no);
    Widget* yes = Button(root, kYesQuit);
    Place(*yes, {0.3f, -0.3f}, {0.2f, 0.1f});
    Runs(*yes, &Call<&QuitProgram>);
    // No is focused, so a stray confirm does not quit.
    build.focus = no;
}

void BuildConnectionLost(LayerBuild& build)
{
    // A peer that fell silent left no words; a send the system refused did.
    const int error = TakeLinkError();
    // An error of 0 gives empty system words, so the page has only the message line.
    BuildMessagePage(build, kConnectionLost, error ? Engine::Platform::ErrorText(error) : std::string());
}

void BuildHostError(LayerBuild& build)
{
    const int error = TakeLinkError();
    // A taken port has its own message without the system's words; every other error shows them
    // under the general host message.
    if (Engine::Platform::IsAddressInUse(error))
        BuildMessagePage(build, kPortInUse);
    else
        BuildMessagePage(build, kHostSystemReason, Engine::Platform::ErrorText(error));
}

void BuildJoinError(LayerBuild& build)
{
    // A join failure always shows the system's words, which also clears the error.
    BuildMessagePage(build, kJoinSystemReason, Engine::Platform::ErrorText(TakeLinkError()));
}

void BuildNotAnAddress(LayerBuild& build) { BuildMessagePage(build, kNotAnAddress); }

void BuildPortOutOfRange(LayerBuild& build) { BuildMessagePage(build, kPortOutOfRange); }

} // namespace LayerCreator
