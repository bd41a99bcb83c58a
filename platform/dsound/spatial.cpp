/*
 * Turns a listener and a 3D buffer into two losses, one per ear, in hundredths of a decibel. The
 * source's direction gives a pan that lowers only the ear facing away from it, and its distance
 * gives a loss that both ears share; the two are added and floored at -10000. Nothing is kept
 * between calls, so a result depends on the two records alone.
 */
#include "platform/dsound/spatial.h"

#include <cmath>

namespace
{
constexpr double kFarSideAttenuation = 2000.0;
// Lengths up to this count as zero, so a source at the listener's own position, or parallel
// orientation vectors, give no pan instead of a division by zero.
constexpr double kTiny = 1e-9;

struct Vec
{
    double x, y, z;
};

Vec ToVec(const D3DVECTOR& v)
{
    return {v.x, v.y, v.z};
}
Vec Sub(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec a)
{
    return std::sqrt(Dot(a, a));
}

LONG ToHundredths(double value)
{
    // The floor comes before the rounding: a minimum distance of 0 makes the gain 0 and its
    // logarithm minus infinity, which lround cannot represent.
    if (value < -10000.0)
        return -10000;
    return static_cast<LONG>(std::lround(value));
}
} // namespace

SpatialAttenuation ComputeSpatialAttenuation(const DS3DLISTENER& listener, const DS3DBUFFER& buffer)
{
    SpatialAttenuation result;
    if (buffer.dwMode == DS3DMODE_DISABLE)
        return result;

    // The source in the listener's frame: x to the right, z to the front.
    double side = 0.0;
    double distance = 0.0;
    if (buffer.dwMode == DS3DMODE_HEADRELATIVE)
    {
        // The position is already in the listener's frame, so the listener's position and
        // orientation play no part; its rolloff factor still does.
        side = buffer.vPosition.x;
        distance = Length(ToVec(buffer.vPosition));
    }
    else
    {
        const Vec rel = Sub(ToVec(buffer.vPosition), ToVec(listener.vPosition));
        // Top x front points right: (0,1,0) x (0,0,1) = (1,0,0). Dividing by its length below lets
        // the orientation vectors have other lengths than 1.
        const Vec right = Cross(ToVec(listener.vOrientTop), ToVec(listener.vOrientFront));
        const double rightLength = Length(right);
        side = rightLength > kTiny ? Dot(rel, right) / rightLength : 0.0;
        distance = Length(rel);
    }

    double pan = 0.0;
    if (distance > kTiny)
        pan = side / distance;
    // With the default orientation, a source 3 to the right and 4 ahead has distance 5 and pan
    // 0.6: the left ear loses 1200, the right none.
    const double farSide = -kFarSideAttenuation * std::fabs(pan);

    // Rolloff: gain = min / (min + rolloff x (d - min)), d held between min and max.
    double rolloffDb = 0.0;
    const double minDistance = buffer.flMinDistance;
    double d = distance;
    if (d > buffer.flMaxDistance)
        d = buffer.flMaxDistance;
    if (d > minDistance && listener.flRolloffFactor > 0.0f)
    {
        const double gain = minDistance / (minDistance + listener.flRolloffFactor * (d - minDistance));
        // Amplitude gain to hundredths of a decibel: minimum 1, factor 1 and distance 2 give gain
        // 0.5, about -602.
        rolloffDb = 2000.0 * std::log10(gain);
    }

    result.nLeft = ToHundredths(rolloffDb + (pan > 0.0 ? farSide : 0.0));
    result.nRight = ToHundredths(rolloffDb + (pan < 0.0 ? farSide : 0.0));
    return result;
}

DS3DLISTENER DefaultListenerParameters()
{
    DS3DLISTENER p{};
    p.dwSize = sizeof(DS3DLISTENER);
    p.vOrientFront = {0.0f, 0.0f, 1.0f};
    p.vOrientTop = {0.0f, 1.0f, 0.0f};
    p.flDistanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
    p.flRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
    p.flDopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
    return p;
}

DS3DBUFFER DefaultBufferParameters()
{
    DS3DBUFFER p{};
    p.dwSize = sizeof(DS3DBUFFER);
    p.dwInsideConeAngle = DS3D_DEFAULTCONEANGLE;
    p.dwOutsideConeAngle = DS3D_DEFAULTCONEANGLE;
    p.vConeOrientation = {0.0f, 0.0f, 1.0f};
    p.lConeOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME;
    p.flMinDistance = DS3D_DEFAULTMINDISTANCE;
    p.flMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    p.dwMode = DS3DMODE_NORMAL;
    return p;
}

bool IsValidVector(const D3DVECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
