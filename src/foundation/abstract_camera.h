#pragma once
// The camera that brackets every drawn frame: begin the scene, set the transforms, clear; end and
// present. It also keeps a 3D view description; everything drawn is pre-transformed 2D, so its matrices
// stay the identity.
#include <cstdint>
#include <memory>

#include "foundation/matrix4.h"
#include "foundation/vec3.h"

namespace math {

// Six planes: left, right, top, bottom, near, far.
struct Frustum {
    enum Side { kLeft = 0, kRight, kTop, kBottom, kNear, kFar, kSides };
    Plane planes[kSides] = {Plane(0, 0, 0, 0), Plane(0, 0, 0, 0), Plane(0, 0, 0, 0),
                            Plane(0, 0, 0, 0), Plane(0, 0, 0, 0), Plane(0, 0, 0, 0)};
};

} // namespace math

namespace camera {

// What the camera needs of the renderer. The signatures are the renderer's own, so the renderer (or a
// thin forwarder to it) implements this directly.
class SceneDevice {
public:
    static constexpr uint32_t kTransformView = 1;
    static constexpr uint32_t kTransformProjection = 2;

    virtual ~SceneDevice() = default;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
                       bool clearStencil) = 0;
    virtual bool Present() = 0;
    virtual void SetTransform(uint32_t kind, const math::Matrix4& matrix) = 0;
};

class AbstractCamera;

// Told of camera events through NotifyListener.
class CameraListener {
public:
    virtual ~CameraListener() = default;
    virtual void OnCameraEvent(AbstractCamera* camera, float value) = 0;
};

class AbstractCamera {
public:
    AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float nearDistance,
                   float farDistance, float fieldOfView, float aspect);
    virtual ~AbstractCamera();
    AbstractCamera(const AbstractCamera&) = delete;
    AbstractCamera& operator=(const AbstractCamera&) = delete;

    // Starts a frame; false when the frame cannot be drawn (then End is not called for it).
    virtual bool Begin(bool clear) = 0;
    virtual bool End() = 0;
    // Rebuilds from the stored eye, direction and projection values.
    virtual void Update();
    virtual void NotifyListener(float value);

    void LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up);
    void SetProjection(float nearDistance, float farDistance, float fieldOfView, float aspect);

    void SetClearColor(uint32_t color) { clearColor = color; }
    uint32_t GetClearColor() const { return clearColor; }
    void SetListener(std::unique_ptr<CameraListener> newListener) { listener = std::move(newListener); }

    math::Matrix4 viewMatrix;
    math::Vec3 eye;
    math::Vec3 forward;
    math::Vec3 up;
    math::Vec3 right;
    math::Matrix4 projectionMatrix;
    float fieldOfView = 0.0f; // degrees
    float aspect = 0.0f;      // width / height
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    math::Frustum frustum;
    math::Matrix4 combined[4];
    uint32_t clearColor = 0xFF000000;

protected:
    std::unique_ptr<CameraListener> listener;

private:
    void Rebuild();
};

// The frame camera on the renderer. The aspect always follows the design size.
class FbCamera : public AbstractCamera {
public:
    FbCamera(SceneDevice& device, const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up,
             float nearDistance, float farDistance, float fieldOfView, float aspect);
    ~FbCamera() override = default;

    bool Begin(bool clear) override;
    bool End() override;
    virtual bool Present();

private:
    SceneDevice& device;
};

} // namespace camera
