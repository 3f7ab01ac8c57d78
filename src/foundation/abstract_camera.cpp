/*
 * Holds a view description and brackets each frame on a SceneDevice. LookAt and SetProjection
 * store their inputs and finish in Rebuild, which resets the combined matrices and the frustum.
 * Begin must succeed before drawing; End and then Present complete the frame. FbCamera keeps a
 * reference to its device, so the device must outlive the camera.
 */
#include "foundation/abstract_camera.h"

#include "foundation/log.h"
#include "foundation/screen_values.h"

namespace camera {

namespace {

math::Vec3 Normalized(math::Vec3 v) {
    v.Normalize();
    return v;
}

} // namespace

AbstractCamera::AbstractCamera(const math::Vec3& eye_, const math::Vec3& target, const math::Vec3& up_,
                               float nearDistance_, float farDistance_, float fieldOfView_, float aspect_) {
    ELOG(MSG_INIT) << "Camera created";
    LookAt(eye_, target, up_);
    SetProjection(nearDistance_, farDistance_, fieldOfView_, aspect_);
    clearColor = 0xFF000000;
}

AbstractCamera::~AbstractCamera() {
    ELOG(MSG_COMMENT) << "Camera Destroyed";
}

void AbstractCamera::LookAt(const math::Vec3& eye_, const math::Vec3& target, const math::Vec3& up_) {
    eye = eye_;
    forward = Normalized({target.x - eye_.x, target.y - eye_.y, target.z - eye_.z});
    up = Normalized(up_);
    // The order of the two cross products fixes the handedness. Up is then computed again so that
    // all three axes are perpendicular even when the caller's up leans. An up parallel to forward
    // would give a zero product and no right axis.
    right = Normalized(math::Vec3::Cross(up, forward));
    up = Normalized(math::Vec3::Cross(forward, right));
    Rebuild();
}

void AbstractCamera::SetProjection(float nearDistance_, float farDistance_, float fieldOfView_,
                                   float aspect_) {
    projectionMatrix.Identity();
    nearDistance = nearDistance_;
    farDistance = farDistance_;
    fieldOfView = fieldOfView_;
    aspect = aspect_;
    Rebuild();
}

void AbstractCamera::Update() {
    // One unit along forward serves as the target, so the subtraction in LookAt gives the
    // direction back. The members are passed by reference to a method that overwrites them, which
    // works because it reads each one first.
    LookAt(eye, {eye.x + forward.x, eye.y + forward.y, eye.z + forward.z}, up);
    SetProjection(nearDistance, farDistance, fieldOfView, aspect);
}

void AbstractCamera::NotifyListener(float value) {
    if (listener) {
        listener->OnCameraEvent(this, value);
    }
}

// The matrices stay the identity, so the frustum is the identity clip volume's (planes not normalised,
// facing outward).
void AbstractCamera::Rebuild() {
    for (math::Matrix4& m : combined) {
        m.Identity();
    }
    using F = math::Frustum;
    // A point is outside when a*x + b*y + c*z + d is positive: x = 2 gives 2 - 1 = 1 for the right
    // plane. The z range is 0 to 1, not -1 to 1.
    frustum.planes[F::kLeft] = {-1.0f, 0.0f, 0.0f, -1.0f};
    frustum.planes[F::kRight] = {1.0f, 0.0f, 0.0f, -1.0f};
    frustum.planes[F::kTop] = {0.0f, 1.0f, 0.0f, -1.0f};
    frustum.planes[F::kBottom] = {0.0f, -1.0f, 0.0f, -1.0f};
    frustum.planes[F::kNear] = {0.0f, 0.0f, -1.0f, 0.0f};
    frustum.planes[F::kFar] = {0.0f, 0.0f, 1.0f, -1.0f};
}

FbCamera::FbCamera(SceneDevice& device_, const math::Vec3& eye_, const math::Vec3& target,
                   const math::Vec3& up_, float nearDistance_, float farDistance_, float fieldOfView_,
                   float aspect_)
    : AbstractCamera(eye_, target, up_, nearDistance_, farDistance_, fieldOfView_, aspect_), device(device_) {
    // Replaces the aspect that the base constructor has just stored.
    SetProjection(nearDistance_, farDistance_, fieldOfView_,
                  screen::values.Width() / screen::values.Height());
}

bool FbCamera::Begin(bool clear) {
    if (!device.BeginScene()) {
        return false;
    }
    device.SetTransform(SceneDevice::kTransformView, viewMatrix);
    device.SetTransform(SceneDevice::kTransformProjection, projectionMatrix);
    // The one flag governs colour, depth and stencil together.
    device.Clear(clearColor, 1.0f, 0, clear, clear, clear);
    return true;
}

bool FbCamera::End() {
    device.EndScene();
    return true;
}

bool FbCamera::Present() {
    return device.Present();
}

} // namespace camera
