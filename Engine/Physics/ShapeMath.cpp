#include "Engine/Physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine::ShapeMath {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// Direction components below this count as parallel to an axis or a slab.
constexpr float Parallel = 1e-9f;
// Segments shorter than this (squared) are treated as points.
constexpr float PointSegment = 1e-12f;

float Dot(const Vec3& a, const Vec3& b) { return Math::Dot(a, b); }

// Where a ray (origin outside) enters the sphere c, r.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = Dot(m, d);
    float k = Dot(m, m) - r * r;
    if (k > 0.0f && b > 0.0f) return false;  // outside and moving away
    float disc = b * b - k;
    if (disc < 0.0f) return false;
    t = std::max(-b - std::sqrt(disc), 0.0f);
    return true;
}

// Where a ray (origin outside) enters the capsule of segment a-b and radius r:
// the earliest of the side of its cylinder (within the segment) and its two end spheres.
bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float& t) {
    float best = Infinity;
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    bool segment = len2 > PointSegment;
    if (segment) {
        float len = std::sqrt(len2);
        Vec3 u = ab / len;
        Vec3 m = o - a;
        float du = Dot(d, u), mu = Dot(m, u);
        Vec3 dp = d - u * du, mp = m - u * mu;
        float qa = Dot(dp, dp);
        if (qa > Parallel) {
            float qb = Dot(mp, dp), qc = Dot(mp, mp) - r * r;
            float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                float tc = (-qb - std::sqrt(disc)) / qa;
                float s = mu + du * tc;
                if (tc >= 0.0f && s >= 0.0f && s <= len) best = tc;
            }
        }
    }
    float ts = 0.0f;
    if (RaySphere(o, d, a, r, ts) && ts < best) best = ts;
    if (segment && RaySphere(o, d, b, r, ts) && ts < best) best = ts;
    if (best == Infinity) return false;
    t = best;
    return true;
}

// A sphere of radius r (0: a ray) swept from o along unit d against the box of
// half extents e centred at the origin of its own frame. The sphere's path is a
// ray against the box grown by r with rounded edges: first the grown box, then,
// when the entry lies beside an edge or a corner, the capsules along those edges.
bool CastLocalBox(const Vec3& o, const Vec3& d, const Vec3& e, float r, float maxDistance, float& t, Vec3& contact,
                  Vec3& normal) {
    Vec3 nearest = glm::clamp(o, -e, e);
    if (r > 0.0f) {
        if (Math::SqrLength(o - nearest) < r * r) return false;
    } else if (std::fabs(o.x) < e.x && std::fabs(o.y) < e.y && std::fabs(o.z) < e.z) {
        return false;
    }
    Vec3 grown = e + Vec3(r);
    float tmin = -Infinity, tmax = Infinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < Parallel) {
            if (o[i] < -grown[i] || o[i] > grown[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-grown[i] - o[i]) * inv, t2 = (grown[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
    }
    if (tmin > tmax || tmax < 0.0f) return false;
    if (tmin < 0.0f) {
        // Inside the grown box yet clear of the rounded one: only an edge or a corner lies ahead.
        if (r <= 0.0f) return false;
        tmin = 0.0f;
        axis = -1;
    }
    if (tmin > maxDistance) return false;

    Vec3 p = o + d * tmin;
    int outside[3] = {0, 0, 0};
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (i == axis || p[i] < -e[i] || p[i] > e[i]) outside[count++] = i;

    if (r <= 0.0f || count <= 1) {
        if (axis < 0) return false;
        t = tmin;
        normal = Vec3(0.0f);
        normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
        contact = glm::clamp(p - normal * r, -e, e);
        return true;
    }

    Vec3 corner;
    for (int i = 0; i < 3; ++i) corner[i] = p[i] >= 0.0f ? e[i] : -e[i];
    float best = Infinity;
    auto tryEdge = [&](int k) {
        Vec3 a = corner, b = corner;
        a[k] = -e[k];
        b[k] = e[k];
        float te = 0.0f;
        if (RayCapsule(o, d, a, b, r, te) && te < best) best = te;
    };
    if (count == 2)
        tryEdge(3 - outside[0] - outside[1]);
    else
        for (int k = 0; k < 3; ++k) tryEdge(k);
    if (best == Infinity || best > maxDistance) return false;
    t = best;
    Vec3 centre = o + d * t;
    contact = glm::clamp(centre, -e, e);
    normal = Math::Normalized(centre - contact);
    if (Math::IsNone(normal)) normal = -d;
    return true;
}

bool BoxOverlapsRound(const WorldShape& box, const WorldShape& round) {
    Quat inv = glm::conjugate(box.Rotation);
    Vec3 a = inv * (round.A - box.Center);
    Vec3 b = inv * (round.B - box.Center);
    const Vec3& e = box.HalfExtents;
    float r = round.Radius;
    if (Math::SqrLength(a - glm::clamp(a, -e, e)) <= r * r) return true;
    Vec3 seg = b - a;
    float len2 = Math::SqrLength(seg);
    if (len2 <= PointSegment) return false;
    float len = std::sqrt(len2);
    // The capsule touches the box exactly when its end sphere, swept along the segment, does.
    float t = 0.0f;
    Vec3 contact, normal;
    return CastLocalBox(a, seg / len, e, r, len, t, contact, normal);
}

// Separating-axis test of two oriented boxes: the three face axes of each and
// the nine cross products of their edges.
bool BoxOverlapsBox(const WorldShape& a, const WorldShape& b) {
    glm::mat3 ma = glm::mat3_cast(a.Rotation), mb = glm::mat3_cast(b.Rotation);
    const Vec3& ea = a.HalfExtents;
    const Vec3& eb = b.HalfExtents;
    float rot[3][3], absRot[3][3];
    // A small bias keeps near-parallel edges from producing a meaningless cross axis.
    constexpr float Bias = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = Dot(ma[i], mb[j]);
            absRot[i][j] = std::fabs(rot[i][j]) + Bias;
        }
    Vec3 between = b.Center - a.Center;
    float tv[3] = {Dot(between, ma[0]), Dot(between, ma[1]), Dot(between, ma[2])};

    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absRot[i][0] + eb[1] * absRot[i][1] + eb[2] * absRot[i][2];
        if (std::fabs(tv[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absRot[0][j] + ea[1] * absRot[1][j] + ea[2] * absRot[2][j];
        float dist = tv[0] * rot[0][j] + tv[1] * rot[1][j] + tv[2] * rot[2][j];
        if (std::fabs(dist) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absRot[i2][j] + ea[i2] * absRot[i1][j];
            float rb = eb[j1] * absRot[i][j2] + eb[j2] * absRot[i][j1];
            float dist = tv[i2] * rot[i1][j] - tv[i1] * rot[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& point) {
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    if (len2 <= PointSegment) return a;
    float t = Math::Clamp01(Dot(point - a, ab) / len2);
    return a + ab * t;
}

float SegmentSegmentSqrDistance(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= PointSegment && e <= PointSegment) return Dot(r, r);
    if (a <= PointSegment) {
        t = Math::Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= PointSegment) {
            s = Math::Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > 0.0f ? Math::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Math::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Math::Clamp01((b - c) / a);
            }
        }
    }
    return Math::SqrLength((p1 + d1 * s) - (p2 + d2 * t));
}

bool Cast(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
          CastResult& out) {
    if (!(maxDistance >= 0.0f) || radius < 0.0f || Math::IsNone(direction)) return false;
    if (shape.Type == WorldShape::Kind::Box) {
        // An unturned box (most are) skips the turns, which would change nothing.
        const bool turned = shape.Rotation != Quat(1.0f, 0.0f, 0.0f, 0.0f);
        Quat inv = glm::conjugate(shape.Rotation);
        Vec3 o = turned ? inv * (origin - shape.Center) : origin - shape.Center;
        Vec3 d = turned ? inv * direction : direction;
        float t = 0.0f;
        Vec3 contact, normal;
        if (!CastLocalBox(o, d, shape.HalfExtents, radius, maxDistance, t, contact, normal)) return false;
        out.Distance = t;
        if (radius > 0.0f) out.Point = shape.Center + (turned ? shape.Rotation * contact : contact);
        else out.Point = origin + direction * t;
        // A ray's normal on an unturned box is a unit axis already.
        if (turned) out.Normal = Math::Normalized(shape.Rotation * normal);
        else out.Normal = radius > 0.0f ? Math::Normalized(normal) : normal;
        return true;
    }
    float reach = shape.Radius + radius;
    Vec3 start = ClosestPointOnSegment(shape.A, shape.B, origin);
    if (Math::SqrLength(origin - start) < reach * reach) return false;
    float t = 0.0f;
    if (!RayCapsule(origin, direction, shape.A, shape.B, reach, t) || t > maxDistance) return false;
    Vec3 centre = origin + direction * t;
    Vec3 core = ClosestPointOnSegment(shape.A, shape.B, centre);
    Vec3 normal = Math::Normalized(centre - core);
    if (Math::IsNone(normal)) normal = -direction;
    out.Distance = t;
    out.Normal = normal;
    out.Point = radius > 0.0f ? core + normal * shape.Radius : centre;
    return true;
}

Vec3 ClosestPoint(const WorldShape& shape, const Vec3& point) {
    if (shape.Type == WorldShape::Kind::Box) {
        Vec3 local = glm::conjugate(shape.Rotation) * (point - shape.Center);
        const Vec3& e = shape.HalfExtents;
        if (std::fabs(local.x) <= e.x && std::fabs(local.y) <= e.y && std::fabs(local.z) <= e.z) return point;
        return shape.Center + shape.Rotation * glm::clamp(local, -e, e);
    }
    Vec3 core = ClosestPointOnSegment(shape.A, shape.B, point);
    Vec3 away = point - core;
    float len2 = Math::SqrLength(away);
    if (len2 <= shape.Radius * shape.Radius) return point;
    return core + away * (shape.Radius / std::sqrt(len2));
}

bool Contains(const WorldShape& shape, const Vec3& point) {
    if (shape.Type == WorldShape::Kind::Box) {
        Vec3 local = glm::conjugate(shape.Rotation) * (point - shape.Center);
        const Vec3& e = shape.HalfExtents;
        return std::fabs(local.x) <= e.x && std::fabs(local.y) <= e.y && std::fabs(local.z) <= e.z;
    }
    Vec3 core = ClosestPointOnSegment(shape.A, shape.B, point);
    return Math::SqrLength(point - core) <= shape.Radius * shape.Radius;
}

Bounds BoundsOf(const WorldShape& shape) {
    if (shape.Type == WorldShape::Kind::Box) {
        glm::mat3 m = glm::mat3_cast(shape.Rotation);
        const Vec3& e = shape.HalfExtents;
        Vec3 extents = glm::abs(m[0]) * e.x + glm::abs(m[1]) * e.y + glm::abs(m[2]) * e.z;
        return Bounds(shape.Center, extents);
    }
    Vec3 r(shape.Radius);
    return Bounds::FromMinMax(glm::min(shape.A, shape.B) - r, glm::max(shape.A, shape.B) + r);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    using Kind = WorldShape::Kind;
    if (a.Type == Kind::Round && b.Type == Kind::Round) {
        float reach = a.Radius + b.Radius;
        return SegmentSegmentSqrDistance(a.A, a.B, b.A, b.B) <= reach * reach;
    }
    if (a.Type == Kind::Box && b.Type == Kind::Box) return BoxOverlapsBox(a, b);
    return a.Type == Kind::Box ? BoxOverlapsRound(a, b) : BoxOverlapsRound(b, a);
}

}  // namespace Engine::ShapeMath
