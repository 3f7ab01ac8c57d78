/*
 * These tests drive a camera against a device that records its calls as text, then check
 * directions, matrices, aspect, frame order and listener ownership. A fixture owns the device and
 * builds cameras on it, and the camera's frame calls end up in the device's list. The device's two
 * result flags let a test make a step fail and see what the camera does next. Screen size is
 * shared program state that the camera reads when it is built, so the fixture resets it around
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "foundation/abstract_camera.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"

namespace {

using camera::FbCamera;
using camera::SceneDevice;
using math::Vec3;

// Turning calls into strings lets one vector comparison check order, arguments and the absence of
// extra calls together.
class RecordingDevice : public SceneDevice {
public:
    bool BeginScene() override {
        calls.push_back("BeginScene");
        return beginResult;
    }
    void EndScene() override { calls.push_back("EndScene"); }
    void Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
               bool clearStencil) override {
        // The bools print as 1 or 0, so a full clear ends in 1,1,1 and a call that clears nothing
        // ends in 0,0,0.
        calls.push_back(util::Format("Clear(%08X,%.1f,%u,%d,%d,%d)", color, depth, stencil, target,
                                     clearDepth, clearStencil));
    }
    bool Present() override {
        calls.push_back("Present");
        return presentResult;
    }
    void SetTransform(uint32_t kind, const math::Matrix4& matrix) override {
        bool identity = true;
        for (int i = 0; i < 16; ++i) {
            // In a flat 4x4 array the diagonal sits at 0, 5, 10 and 15, which are the multiples of
            // 5. The comparison is exact, so a slightly rounded matrix is recorded as "other".
            identity = identity && matrix.m[i] == ((i % 5 == 0) ? 1.0f : 0.0f);
        }
        calls.push_back("SetTransform(" + std::to_string(kind) + (identity ? ",identity)" : ",other)"));
    }

    bool beginResult = true;
    bool presentResult = true;
    std::vector<std::string> calls;
};

void ExpectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Matrices and planes are compared exactly, without a tolerance, because nothing here should have
// been computed from the eye or the lens values.
void ExpectIdentityAndClipVolume(const camera::AbstractCamera& cam) {
    const math::Matrix4 identity;
    auto same = [](const math::Matrix4& a, const math::Matrix4& b) {
        for (int i = 0; i < 16; ++i) {
            if (a.m[i] != b.m[i]) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(cam.viewMatrix, identity));
    EXPECT_TRUE(same(cam.projectionMatrix, identity));
    for (const math::Matrix4& m : cam.combined) {
        EXPECT_TRUE(same(m, identity));
    }
    // These planes bound x and y to -1..1 and z to 0..1, with normals pointing outward. A point
    // inside gives a*x + b*y + c*z + d <= 0: for x = 0 the first plane gives -1, for x = -2 it
    // gives 1.
    const float expected[6][4] = {{-1, 0, 0, -1}, {1, 0, 0, -1}, {0, 1, 0, -1},
                                  {0, -1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
    for (int i = 0; i < 6; ++i) {
        const math::Plane& p = cam.frustum.planes[i];
        EXPECT_EQ(p.a, expected[i][0]) << "plane " << i;
        EXPECT_EQ(p.b, expected[i][1]) << "plane " << i;
        EXPECT_EQ(p.c, expected[i][2]) << "plane " << i;
        EXPECT_EQ(p.d, expected[i][3]) << "plane " << i;
    }
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { screen::ResetScreenValues(); }
    ~CameraTest() override { screen::ResetScreenValues(); }

    // The camera works on the fixture's device, so it must not outlive the fixture. The returned
    // pointer is local to the test body and is gone before the device is.
    std::unique_ptr<FbCamera> Make(float aspect = 2.0f) {
        return std::make_unique<FbCamera>(device, Vec3(0, 20, -20), Vec3(0, 0, 0), Vec3(0, 1, 0), 1.0f,
                                          1000.0f, 45.0f, aspect);
    }

    RecordingDevice device;
};

TEST_F(CameraTest, LookAtBuildsAnOrthonormalBasis) {
    auto cam = Make();
    ExpectVec(cam->eye, 0, 20, -20);
    // From (0,20,-20) to the origin is (0,-20,20), of length 28.28, which normalizes to these
    // values. Right is then up cross forward, and the final up is forward cross right, so it tilts
    // away from the (0,1,0) passed in.
    ExpectVec(cam->forward, 0, -0.70710677f, 0.70710677f);
    ExpectVec(cam->right, 1, 0, 0);
    ExpectVec(cam->up, 0, 0.70710677f, 0.70710677f);
    ExpectIdentityAndClipVolume(*cam);

    // Update keeps the same view and projection.
    cam->Update();
    ExpectVec(cam->forward, 0, -0.70710677f, 0.70710677f);
    ExpectVec(cam->up, 0, 0.70710677f, 0.70710677f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(cam->nearDistance, 1.0f);
    EXPECT_FLOAT_EQ(cam->farDistance, 1000.0f);
}

TEST_F(CameraTest, LookAtTheEyeItselfLeavesEveryDirectionZero) {
    auto cam = Make();
    // Eye and target coincide, so there is no direction to normalize. Dividing by the zero length
    // would give NaN, which EXPECT_NEAR rejects.
    cam->LookAt({3, 4, 5}, {3, 4, 5}, {0, 1, 0});
    ExpectVec(cam->forward, 0, 0, 0);
    ExpectVec(cam->right, 0, 0, 0);
    ExpectVec(cam->up, 0, 0, 0);
    ExpectIdentityAndClipVolume(*cam);
}

TEST_F(CameraTest, FrameCameraAspectFollowsTheDesignSize) {
    auto cam = Make(2.0f);
    // The 2.0 given to the constructor is overridden by the default design size, whose ratio is
    // 4:3.
    EXPECT_FLOAT_EQ(cam->aspect, 1.3333334f);
    EXPECT_EQ(cam->GetClearColor(), 0xFF000000u);
    cam->SetProjection(2.0f, 50.0f, 60.0f, 0.5f); // a later projection keeps what it is given
    EXPECT_FLOAT_EQ(cam->aspect, 0.5f);
    ExpectIdentityAndClipVolume(*cam);

    screen::SetScreenSize(1280, 720);
    EXPECT_FLOAT_EQ(Make(1.0f)->aspect, 1280.0f / 720.0f);
}

TEST_F(CameraTest, FrameBeginsSetsTransformsClearsEndsAndPresents) {
    auto cam = Make();
    cam->SetClearColor(0xFF203040);
    EXPECT_TRUE(cam->Begin(true));
    EXPECT_TRUE(cam->End());
    EXPECT_TRUE(cam->Present());
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"BeginScene", "SetTransform(1,identity)", "SetTransform(2,identity)",
                                        "Clear(FF203040,1.0,0,1,1,1)", "EndScene", "Present"}));
    device.calls.clear();
    device.presentResult = false;
    EXPECT_FALSE(cam->Present());

    device.calls.clear();
    // Without clearing, Clear is still called but with its three flags off, and the color set
    // earlier is still passed.
    EXPECT_TRUE(cam->Begin(false));
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"BeginScene", "SetTransform(1,identity)", "SetTransform(2,identity)",
                                        "Clear(FF203040,1.0,0,0,0,0)"}));
}

TEST_F(CameraTest, FailedBeginSceneSkipsTheFrame) {
    auto cam = Make();
    device.beginResult = false;
    EXPECT_FALSE(cam->Begin(true));
    // After a failed BeginScene there must be no transform, no clear and no EndScene.
    EXPECT_EQ(device.calls, std::vector<std::string>{"BeginScene"});
}

class CountingListener : public camera::CameraListener {
public:
    CountingListener(int& calls_, float& last_, int& destroyed_)
        : calls(calls_), last(last_), destroyed(destroyed_) {}
    ~CountingListener() override { ++destroyed; }
    void OnCameraEvent(camera::AbstractCamera*, float value) override {
        ++calls;
        last = value;
    }
    // The counters are references because the camera destroys the listener, and the test still has
    // to read them afterwards.
    int& calls;
    float& last;
    int& destroyed;
};

TEST_F(CameraTest, ListenerHearsNotificationsAndIsOwned) {
    int calls = 0;
    float last = 0.0f;
    int destroyed = 0;
    {
        // The inner scope ends the camera's life before the destruction count is read. A count of
        // 1 shows that the listener was released, and not twice.
        auto cam = Make();
        cam->NotifyListener(0.5f); // none attached
        cam->SetListener(std::make_unique<CountingListener>(calls, last, destroyed));
        cam->NotifyListener(0.016f);
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(last, 0.016f);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CameraTest, LogsCreationAndDestruction) {
    testsupport::LogCapture capture;
    Make().reset();
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_NE(capture.Entries()[0].find("Camera created  [MSG_INIT]"), std::string::npos);
    EXPECT_NE(capture.Entries()[0].find("abstract_camera.cpp("), std::string::npos);
    EXPECT_NE(capture.Entries()[1].find("Camera Destroyed  [MSG_COMMENT]"), std::string::npos);
}

} // namespace
