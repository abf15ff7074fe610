#include "game/arena/KillCamera.h"

#include "engine/render/Renderer.h"
#include "game/arena/MatchRecorder.h"

#include <iostream>

KillCamera::KillCamera(const MatchRecorder& recorder) : mRecorder(&recorder)
{
    mFoV.value = 90.0f;
    mNear.value = 0.01f;
    mFar.value = 100.0f;
    mCameraIndex.value = -1;
}

void KillCamera::Update()
{
    if (!mRecorder->isLive) {
        ShowFrontFrame();
        return;
    }
    Engine::Renderer::GetInstance().renderingEnabled = true;
    mViewportIntake.value = glm::vec2(0.0f);
    Camera::Update();
}

// A match replays what its player saw: through that player's own camera
// index, under which the player's own body (drawn for the rival's camera
// only) stays out of the eyes and that player's HUD, not the rival's, shows.
// A tutorial's recorded camera stands back to show its player at work: it
// takes the rival's index, under which that player's body is drawn.
int KillCamera::IndexFor(int focus) const
{
    const int own = focus + 1;
    return mRecorder->isTutorial ? own % 2 + 1 : own;
}

// Nothing at all without a frame to show.
void KillCamera::ShowFrontFrame()
{
    if (mRecorder->playback.empty())
        return;
    const MatchFrame& frame = *mRecorder->playback.front();
    const int focus = mRecorder->focusPlayer == 1 ? 1 : 0;
    SetTarget(frame.cams[focus].target);
    SetPosition(frame.cams[focus].pos);
    mCameraIndex.value = IndexFor(focus);
    std::cout << "Cam idx: " << mCameraIndex.value << "\n";
    mViewportIntake.value = glm::vec2(1.0f);
    // The basis first, so the frame is drawn from where the camera is now.
    Camera::Update();

    Engine::Renderer& renderer = Engine::Renderer::GetInstance();
    if (drawing) {
        renderer.Clear();
        renderer.RenderCamera(*this);
        if (renderer.overlayCallback)
            renderer.overlayCallback();
    }
    renderer.renderingEnabled = false;
}
