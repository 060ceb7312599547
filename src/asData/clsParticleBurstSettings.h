// The parameters of one radial particle burst (clsParticleBurst): how many particles, where they
// fly, how they spin, scale and fade. A plain record; every field public.
#pragma once
#include <cstdint>
#include <limits>

#include "platform/Geometry.h"

class clsParticleBurstSettings {
public:
    double radius_Min = 0;   ///< smallest radius (px) of the circle of end points
    double radius_Max = 0;   ///< largest radius
    int32_t steps = 30;      ///< frames a particle takes along its path (at least 1)
    bool UseBezier = true;   ///< cubic Bezier path; false: straight line
    int32_t numberOfParticles = 10;
    double fadeOutAt = 0.9;     ///< path progress after which a particle fades out
    double fadeOutSpeed = 0.1;  ///< alpha lost per frame while fading out
    double startAlpha = 1;
    double fadeInSpeed = 100;   ///< alpha gained per frame before the fade-out
    double maxAlpha = 1;
    double rotation_Min = 0;    ///< smallest spin, degrees per frame
    double rotation_Max = 0;
    /// Draw the radius and the spin for each particle instead of once per burst.
    bool individualParticleSettings = false;
    /// Random directions; false: evenly spaced ones.
    bool randomAngles = false;
    int32_t particleDelay = 0;  ///< frames of delay per particle index before it moves
    /// Scales at the start and the end of the path. They have no default: a record must set both
    /// (the burst treats an unset one as 1 and logs).
    double particleImageScale_Start = std::numeric_limits<double>::quiet_NaN();
    double particleImageScale_End = std::numeric_limits<double>::quiet_NaN();
    /// Offsets the game finale adds to its text's bounds to get the area where bursts appear
    /// (the burst itself does not read it).
    pb::Rect spawnRect;
    /// The first control point is the origin plus this; the second is the end point plus the other.
    pb::Point controlPoint1Offset;
    pb::Point controlPoint2Offset;

    /// Drops the rectangle and both offsets (back to zero).
    void destroy() {
        spawnRect = {};
        controlPoint1Offset = {};
        controlPoint2Offset = {};
    }
};
