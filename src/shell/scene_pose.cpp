/*
 * Builds two fixed poses with their filters once and returns the same list on every call.
 * RootTimeline finds the root children by the instance names and applies matrix and filters
 * together.
 */
#include "shell/scene_pose.h"

namespace tt {

namespace {

std::vector<ScenePose> buildPoses() {
    BevelFilter bevel;
    bevel.inner = true;
    bevel.angle = 45;
    bevel.blurX = bevel.blurY = 25;
    bevel.distance = 5;
    bevel.highlight = 0xFFFFFFFF;
    bevel.shadow = 0xFF000000;
    bevel.strength = 1.5;
    bevel.quality = 3;
    bevel.knockout = false;

    auto shadow = [](double blur, double strength) {
        DropShadowFilter f;
        f.color = 0xFF000000;
        f.angle = 45;
        f.blurX = f.blurY = blur;
        f.distance = 5;
        f.strength = strength;
        f.quality = 3;
        f.inner = false;
        f.knockout = false;
        f.hideObject = false;
        return f;
    };

    // Four numbers make a column: the third, (0, 0.581, 0.814), gives a tilt of about 35.5 degrees
    // around x, and the last starts with the translation.
    ScenePose id0{"__id0_",
                  Matrix3D{{0.87973, 0, 0, 0, 0, 0.859042, -0.613574, 0, 0, 0.581221, 0.813746, 0, 402.950012,
                            220.362213, 1.598352, 1}},
                  {bevel, shadow(10, 0.25)}};
    // The third column equals that of __id0_, so the tilt is the same; the second is shorter,
    // about 0.89 against 1.06.
    ScenePose id1{"__id1_",
                  Matrix3D{{0.926041, 0, 0, 0, 0, 0.723625, -0.516852, 0, 0, 0.581221, 0.813746, 0,
                            398.850006, 216.822418, 4.126672, 1}},
                  {shadow(5, 0.5)}};
    return {id0, id1};
}

}  // namespace

const std::vector<ScenePose>& scene3Poses() {
    static const std::vector<ScenePose> poses = buildPoses();
    return poses;
}

}  // namespace tt
