/*
 * Simulates an image as a grid of nodes joined by springs and draws it stretched over them. Load
 * runs a script and hands its table to ReadTable, which builds the mesh with Create, then pins
 * nodes and adds forces; Create clears both, so they have to come after it. Tick cuts time into
 * fixed steps when substeps is set, and Step turns spring lengths into velocities, lets the forces
 * act and moves the free nodes. Render reads the node positions and fills global scratch buffers,
 * which DrawScratch then draws.
 */
#include "scene/sfx_softbody.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"

namespace vfx {

namespace {

float Clamp(float value, float low, float high) {
    // NaN takes the low bound.
    return value > low ? (value < high ? value : high) : low;
}

} // namespace

SFXSoftbody::SFXSoftbody(bool local) : localLayout(local) {}

SFXSoftbody::~SFXSoftbody() = default;

int SFXSoftbody::SpringFlagsOfType(const std::string& type) {
    const std::string name = util::ToLower(type);
    if (name == "paper")
        return kStructural | kShear | kBend;
    if (name == "cloth")
        return kStructural | kShear;
    return kStructural | kShear | kBend | kBraces;
}

// The bits are those PinNodes reads: 1, 2, 4 and 8 for the top left, top right, bottom left and
// bottom right corner, then 16, 32, 64 and 128 for the left, right, top and bottom edge without
// its corners. So left is 16 + 4 + 1 = 21 and top is 64 + 2 + 1 = 67. An unknown name pins
// nothing.
int SFXSoftbody::ClampingFlags(const std::string& clamping) {
    const std::string name = util::ToLower(clamping);
    if (name == "flag_left")
        return 5;
    if (name == "flag_right")
        return 10;
    if (name == "flag_top")
        return 3;
    if (name == "left")
        return 21;
    if (name == "right")
        return 42;
    if (name == "top")
        return 67;
    if (name == "banner")
        return 15;
    return 0;
}

bool SFXSoftbody::Load(const std::string& path) {
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "\t Error loading Softbody object " << path;
        if (state)
            script::CloseState(state);
        return false;
    }
    bool loaded = false;
    {
        // The block ends the life of table before CloseState, because it refers to a value inside
        // that Lua state.
        script::LuaObject table;
        script::GetGlobal(table, state, "Softbody");
        loaded = ReadTable(table);
    }
    script::CloseState(state);
    return loaded;
}

bool SFXSoftbody::ReadTable(const script::LuaObject& table) {
    if (!table.IsTable())
        return false;
    std::string image, type, clamping;
    script::GetString(image, table, "Image", "");
    script::GetString(type, table, "Type", "rigid");
    script::GetString(clamping, table, "Clamping", "");
    math::Vec2 tension;
    script::GetVec2(tension, table, "SpringTension", math::Vec2(0.0f, 0.0f));
    const int width = script::GetInt(table, "Width", 0);
    const int height = script::GetInt(table, "Height", 0);
    const float tiltValue = script::GetFloat(table, "Tilt", 0.0f);
    const float nodeMass = script::GetFloat(table, "Mass", 1.0f);
    const float strength = script::GetFloat(table, "SpringStrength", 3.0f);
    const float gravityValue = script::GetFloat(table, "Gravity", 1.0f);
    const float frictionValue = script::GetFloat(table, "Friction", 0.2f);
    const bool canOverlap = script::GetBool(table, "CanOverlap", true);
    const bool floor = script::GetBool(table, "HasFloor", false);
    script::GetVec2(startTime, table, "StartTime", math::Vec2(0.0f, 0.0f));
    // Mass and friction are divisors in Step, and the negated tests refuse NaN along with zero and
    // negative values. The mesh is still untouched here, so a refused table leaves the body as it
    // was, apart from startTime.
    if (image.empty() || type.empty() || width <= 0 || height <= 0 || !(nodeMass > 0.0f) ||
        !(strength > 0.0f) || !(frictionValue > 0.0f))
        return false;

    // x is the ratio to the layout length under which a spring counts as squeezed, y the one over
    // which it counts as overstretched. Step divides by both, hence the lower bounds above zero;
    // the default (0, 0) becomes (0.0001, 1).
    springTension = math::Vec2(Clamp(tension.x, 0.0001f, 1.0f), Clamp(tension.y, 1.0f, 2.0f));
    gravity = gravityValue;
    friction = frictionValue;
    noOverlap = !canOverlap;
    hasFloor = floor;
    tilt = tiltValue;
    // NodePosition reads these during Create, so they are set before it. The angle loses its sign
    // here, and NodePosition brings it back by choosing between two formulas. 0.01745 turns
    // degrees into radians: a tilt of 30 gives a sine of about 0.5.
    tiltSine = std::sin(std::fabs(tiltValue) * 0.01745f);
    tiltCosine = std::cos(std::fabs(tiltValue) * 0.01745f);
    Create(image, width, height, SpringFlagsOfType(type), nodeMass, strength);
    if (!clamping.empty())
        PinNodes(ClampingFlags(clamping));

    script::LuaObject list;
    script::GetField(list, table, "Forces");
    // Entries that are not tables or name an unknown type are skipped without failing the load.
    // Step runs the forces in the order kept here.
    auto readForce = [&](const script::LuaObject& entry) {
        if (!entry.IsTable())
            return;
        std::string forceType;
        script::GetString(forceType, entry, "Type", "invalid");
        if (std::unique_ptr<SFXSoftbodyForce> force = SFXSoftbodyForce::Create(this, forceType)) {
            force->Read(entry);
            forces.push_back(std::move(force));
        }
    };
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i)
            readForce(list.GetByIndex(i));
    } else {
        script::GetField(list, table, "Force");
        readForce(list);
    }

    // Runs the body ahead by a random time between x and y, so it first appears already in motion.
    // With the default (0, 0) no random number is drawn. When substeps is set, the run ends after
    // kMaxStepsPerTick steps at the latest.
    if (startTime.x * startTime.x + startTime.y * startTime.y > 0.0000001f) {
        const float t = util::Random::Instance().Float(startTime.x, startTime.y);
        if (t > 0.0f)
            Tick(t);
    }
    return true;
}

// Columns, rows, image and settings stay; created keeps Tick, Render and PinNodes off the empty
// arrays. pinFlags returns to 0 because PinNodes skips flags equal to it and would leave a new
// mesh unpinned.
void SFXSoftbody::FreeMesh() {
    nodes.clear();
    springs.clear();
    forces.clear();
    created = false;
    pinFlags = 0;
}

// Nodes lie row by row: with 4 columns, column 1 of row 2 is node 9. The column is tested on its
// own, since column -1 of row 1 would otherwise give 3, the last node of row 0.
int SFXSoftbody::NodeIndex(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return -1;
    return column + row * columns;
}

SFXSoftbody::Node* SFXSoftbody::GetNode(int column, int row) {
    const int index = NodeIndex(column, row);
    // The second test matters after FreeMesh, when the nodes are gone but columns and rows still
    // hold the old grid.
    return index < 0 || size_t(index) >= nodes.size() ? nullptr : &nodes[size_t(index)];
}

void SFXSoftbody::AddForce(std::unique_ptr<SFXSoftbodyForce> force) {
    if (force)
        forces.push_back(std::move(force));
}

math::Vec2 SFXSoftbody::NodePosition(int column, int row) const {
    const float w = naturalSize.x;
    const float h = naturalSize.y;
    if (!localLayout)
        return math::Vec2(-0.5f * w + float(column) * w / float(columns),
                          -0.7f * h + float(row) * h / float(rows));
    float x = columns > 1 ? float(column) * w / float(columns - 1) : 0.0f;
    float y = rows > 1 ? float(row) * h / float(rows - 1) : 0.0f;
    if (tilt < -0.005f || tilt > 0.005f) {
        // The turn is about the middle of the image. As y grows downwards, a positive tilt goes
        // clockwise: at 90 degrees the offset (1, 0) becomes (0, 1).
        const float dx = x - w / 2.0f;
        const float dy = y - h / 2.0f;
        const float s = tiltSine, k = tiltCosine;
        float tx, ty;
        if (tilt < 0.0f) {
            tx = dx * k + dy * s;
            ty = dy * k - dx * s;
        } else {
            tx = dx * k - dy * s;
            ty = dy * k + dx * s;
        }
        x = tx * screen::values.heightRatio + w / 2.0f;
        y = ty + h / 2.0f;
    }
    return math::Vec2(x, y);
}

bool SFXSoftbody::Create(const std::string& image, int columnCount, int rowCount, int flags, float nodeMass,
                         float strength) {
    FreeMesh();
    // The product is taken in 64 bits, as 65536 x 65536 would overflow an int. The old mesh is
    // already gone at this point, so a refused grid leaves the body empty and inactive.
    if (columnCount <= 0 || rowCount <= 0 || int64_t(columnCount) * rowCount > kMaxNodes) {
        ELOG(MSG_ERROR) << "Soft body grid " << columnCount << " x " << rowCount << " refused: at most "
                        << kMaxNodes << " nodes";
        return false;
    }
    sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (!sprite.HasImage())
        return false;
    naturalSize = math::Vec2(0.0f, 0.0f);
    sprite.GetSize(naturalSize, 1.0f);
    columns = columnCount;
    rows = rowCount;
    mass = nodeMass;
    springFlags = flags;
    springStrength = strength;
    nodes.resize(size_t(columns) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Node& node = nodes[size_t(NodeIndex(c, r))];
            node.layout = NodePosition(c, r);
            node.position = node.layout + (localLayout ? math::Vec2(0.0f, 0.0f) : origin);
            node.rest = node.position;
            node.velocity = math::Vec2(0.0f, 0.0f);
            node.column = c;
            node.row = r;
            node.mass = mass;
            node.pinned = false;
        }
    }
    // Springs take their rest length from the node positions, so all nodes are placed first. Each
    // node links to nodes that come before it in the array, so no pair is joined twice here: a 3 x
    // 3 grid gets 12 structural, 8 shear and 7 bend springs.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (flags & kStructural) {
                AddSpring(c, r, c - 1, r, strength);
                AddSpring(c, r, c, r - 1, strength);
            }
            if (flags & kShear) {
                AddSpring(c, r, c - 1, r - 1, strength);
                AddSpring(c, r, c + 1, r - 1, strength);
            }
            if (flags & kBend) {
                AddSpring(c, r, c - 2, r, strength);
                AddSpring(c, r, c, r - 2, strength);
                AddSpring(c, r, c - 2, r - 2, strength);
            }
        }
    }
    // Braces tie the four corners along the sides and across both diagonals, two of them six times
    // as stiff. In a grid of one row or column some join a node to itself; their length is 0 and
    // Step passes over them.
    if (flags & kBraces) {
        const int right = columns - 1, bottom = rows - 1;
        AddSpring(0, bottom, 0, 0, strength);            // BL-TL
        AddSpring(right, bottom, 0, 0, strength);        // BR-TL
        AddSpring(right, bottom, 0, bottom, strength);   // BR-BL
        AddSpring(right, bottom, right, 0, strength);    // BR-TR
        AddSpring(right, 0, 0, 0, 6.0f * strength);      // TR-TL
        AddSpring(right, 0, 0, bottom, 6.0f * strength); // TR-BL
    }
    created = true;
    return true;
}

void SFXSoftbody::AddSpring(int c1, int r1, int c2, int r2, float strength) {
    const int a = NodeIndex(c1, r1);
    const int b = NodeIndex(c2, r2);
    // Neighbours outside the grid are dropped here, which lets Create ask for links at the edges
    // without checks.
    if (a < 0 || b < 0)
        return;
    Spring spring;
    spring.a = a;
    spring.b = b;
    spring.restLength = (nodes[size_t(a)].position - nodes[size_t(b)].position).Length();
    spring.length = spring.restLength;
    spring.layoutLength = (nodes[size_t(b)].layout - nodes[size_t(a)].layout).Length();
    spring.strength = strength;
    springs.push_back(spring);
}

void SFXSoftbody::PinNodes(int flags) {
    // The same flags again change nothing; other flags replace the old pins rather than add to
    // them.
    if (!created || flags == pinFlags)
        return;
    pinFlags = flags;
    for (Node& node : nodes)
        node.pinned = false;
    auto pin = [&](int c, int r) {
        if (Node* node = GetNode(c, r))
            node->pinned = true;
    };
    if (flags & 0x01)
        pin(0, 0);
    if (flags & 0x02)
        pin(columns - 1, 0);
    if (flags & 0x04)
        pin(0, rows - 1);
    if (flags & 0x08)
        pin(columns - 1, rows - 1);
    // The loops leave out the corners, which have bits of their own: 16 alone pins the left edge
    // but lets its two ends swing.
    for (int r = 1; r <= rows - 2; ++r) {
        if (flags & 0x10)
            pin(0, r);
        if (flags & 0x20)
            pin(columns - 1, r);
    }
    for (int c = 1; c <= columns - 2; ++c) {
        if (flags & 0x40)
            pin(c, 0);
        if (flags & 0x80)
            pin(c, rows - 1);
    }
}

void SFXSoftbody::Tick(float dt) {
    if (!created)
        return;
    // The outer call loops, and the inner call, told apart by inStep, goes on to Step. Step clears
    // inStep at its end, so it is set again in each round.
    if (substeps && !inStep) {
        if (!(dt > 0.0f))
            return;
        float done = 0.0f;
        int steps = 0;
        // At least one whole step runs, and the last may overshoot: a dt worth 2.5 steps runs 3.
        // Time beyond kMaxStepsPerTick steps is dropped, which bounds the work after a long stall.
        do {
            inStep = true;
            Tick(kStep);
            done += kStep;
        } while (done < dt && ++steps < kMaxStepsPerTick);
        return;
    }
    Step(dt);
}

void SFXSoftbody::Step(float dt) {
    inStep = true;
    for (const auto& force : forces) {
        force->Tick(dt);
        force->ApplySprings(dt, springs);
    }
    const bool tension = springTension.x * springTension.x + springTension.y * springTension.y > 0.0000001f;
    Node* node = nodes.data();
    for (Spring& spring : springs) {
        Node& a = node[spring.a];
        Node& b = node[spring.b];
        const math::Vec2 d = a.position - b.position;
        const float length = d.Length();
        spring.length = length;
        if (length < 0.0001f)
            continue;
        const math::Vec2 n = d / length;
        // f goes into the velocity without dt, so stiffness depends on how many steps run per
        // second; the fixed step in Tick keeps that even. With rest length 1, length 1.2 and
        // strength 3, f is 0.3 and draws the ends together; a spring shorter than its rest length
        // gives a negative f, which pushes them apart.
        float f = (length - spring.restLength) * spring.strength * 0.5f;
        // An overstretched spring pulls harder and a squeezed one pushes back less. With y = 1.5,
        // q = 2 and f = 0.3 the result is 2 * 0.2 * 3 = 1.2; with x = 0.5, q = 0.25 and f = -0.3
        // it is about -0.05.
        if (tension && !(a.pinned && b.pinned) && spring.layoutLength > 0.0f) {
            const float q = length / spring.layoutLength;
            if (q < springTension.x)
                f = q * (f / springTension.x) * 0.33f;
            else if (q > springTension.y)
                f = q * (f / springTension.y) * 3.0f;
        }
        // Dividing by a mass of 1 leaves f as it is: skip the division, the slowest step of the loop.
        if (!a.pinned)
            a.velocity -= n * (a.mass == 1.0f ? f : f / a.mass);
        if (!b.pinned)
            b.velocity += n * (b.mass == 1.0f ? f : f / b.mass);
    }
    // Runs after the springs but before the move, so a velocity added here already counts in this
    // step.
    for (const auto& force : forces)
        force->Apply(dt, nodes);
    const float floor = (localLayout ? 0.0f : origin.y) + NodePosition(0, rows - 1).y;
    // friction is a time constant: with 0.2 and a dt of 0.02 the velocity keeps exp(-0.1), about
    // 90 percent, so a larger value slows the body less. Two half steps damp as much as one whole
    // step.
    const float damping = std::exp(-dt / friction);
    const float gap = 2.0f / screen::values.Width();
    for (Node& n : nodes) {
        if (n.pinned)
            continue;
        // Velocity is updated before position (semi-implicit Euler), which keeps springs steadier
        // than the other order.
        n.velocity.y += dt * gravity;
        n.position += n.velocity * dt;
        if (hasFloor)
            n.position.y = std::min(n.position.y, floor);
        n.velocity *= damping;
        if (!noOverlap)
            continue;
        // Nodes are visited row by row, so those above and to the left have already moved in this
        // step, while those below and to the right still stand at their old places. Where two
        // limits on one axis conflict, the later one wins.
        if (const Node* above = GetNode(n.column, n.row - 1))
            n.position.y = std::max(n.position.y, above->position.y + gap);
        if (const Node* below = GetNode(n.column, n.row + 1))
            n.position.y = std::min(n.position.y, below->position.y - gap);
        if (const Node* left = GetNode(n.column - 1, n.row))
            n.position.x = std::max(n.position.x, left->position.x + gap);
        if (const Node* right = GetNode(n.column + 1, n.row))
            n.position.x = std::min(n.position.x, right->position.x - gap);
    }
    inStep = false;
}

void SFXSoftbody::Render(const math::Vec2& offset, float scale) {
    if (!created)
        return;
    // RenderMesh divides by columns - 1 and rows - 1, so a grid of one row or column has to go to
    // the strip.
    if (columns == 1 || rows == 1)
        RenderStrip(offset, scale);
    else
        RenderMesh(offset, scale);
}

void SFXSoftbody::DrawScratch(int vertexCount, int indexCount) {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    if (additive) {
        graphics->SetRenderState(gfx::kRsAlphaTest, 0);
        graphics->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
        graphics->SetRenderState(gfx::kRsDestBlend, gfx::kBlendOne);
    }
    graphics->SetTexture(0, sprite.GetImage());
    graphics->DrawIndexedPrimitive(gfx::ScratchVertices(), uint32_t(vertexCount), gfx::ScratchIndices(),
                                   uint32_t(indexCount), gfx::kTriangleList);
    if (additive) {
        graphics->SetRenderState(gfx::kRsAlphaTest, 1);
        graphics->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
    }
}

void SFXSoftbody::RenderMesh(const math::Vec2& offset, float scale) {
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    float uL = sprite.uv1.x, uR = sprite.uv2.x;
    const float vT = sprite.uv1.y, vB = sprite.uv2.y;
    if (flipped)
        std::swap(uL, uR);
    // renderScale is absent here, so it grows the body around its origin without shifting the
    // origin.
    const math::Vec2 o((origin.x - offset.x) * scale * W + float(screen::values.offsetX),
                       (origin.y - offset.y) * scale * H + float(screen::values.offsetY));
    const float sx = scale * renderScale * W;
    const float sy = scale * renderScale * H;
    gfx::Vertex* vertices = gfx::ScratchVertices();
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Node& node = nodes[size_t(NodeIndex(c, r))];
            gfx::Vertex& v = vertices[count++];
            // Texture coordinates follow the place in the grid, not the position, and that is what
            // bends the image along with the nodes.
            v = {sx * node.position.x + o.x,
                 sy * node.position.y + o.y,
                 0.0f,
                 1.0f,
                 color,
                 uL + float(c) / float(columns - 1) * (uR - uL),
                 vT + float(r) / float(rows - 1) * (vB - vT)};
        }
    }
    uint16_t* indices = gfx::ScratchIndices();
    int indexCount = 0;
    auto triangle = [&](int p0, int p1, int p2) {
        if (!noOverlap) {
            // Triangles that a fold has turned over are put back the right way round.
            const gfx::Vertex &a = vertices[p0], &b = vertices[p1], &c = vertices[p2];
            // This is twice the signed area. Triangles of a flat cell give a positive value, such
            // as 1 for (0, 0), (1, 0), (1, 1); a fold makes it negative, and swapping two corners
            // flips the sign back.
            const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            if (cross < 0.0f)
                std::swap(p1, p2);
        }
        indices[indexCount++] = uint16_t(p0);
        indices[indexCount++] = uint16_t(p1);
        indices[indexCount++] = uint16_t(p2);
    };
    for (int r = rows - 2; r >= 0; --r) {
        const int R = r * columns, S = (r + 1) * columns;
        for (int i = 0; i <= columns - 2; ++i) {
            triangle(R + i, S + i + 1, S + i);
            triangle(R + i, R + i + 1, S + i + 1);
        }
    }
    DrawScratch(count, indexCount);
}

void SFXSoftbody::RenderStrip(const math::Vec2& offset, float scale) {
    const int n = int(nodes.size());
    if (n == 0)
        return;
    const bool oneColumn = columns == 1;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    // The image's x axis runs along a one-column strip with its height across; a one-row strip
    // runs along the image's y axis with the width across.
    const float halfWidth = oneColumn ? naturalSize.y * 0.5f : naturalSize.x * 0.5f;
    const float uL = sprite.uv1.x, uR = sprite.uv2.x, vT = sprite.uv1.y, vB = sprite.uv2.y;
    const math::Vec2 o((origin.x - offset.x) * scale * W + float(screen::values.offsetX),
                       (origin.y - offset.y) * scale * H + float(screen::values.offsetY));
    const float sx = W * renderScale * scale;
    const float sy = H * renderScale * scale;
    gfx::Vertex* vertices = gfx::ScratchVertices();
    for (int i = 0; i < n; ++i) {
        // The last node looks back along the strip: looking on to the first node would turn its side
        // around and twist the last quad.
        math::Vec2 d;
        if (i + 1 < n)
            d = nodes[size_t(i + 1)].position - nodes[size_t(i)].position;
        else if (n >= 2)
            d = nodes[size_t(i)].position - nodes[size_t(i - 1)].position;
        float length = d.Length();
        // Avoids dividing by zero when two neighbours coincide; d is zero then, so the strip
        // pinches to no width there.
        if (length == 0.0f)
            length = 1.0f;
        const math::Vec2 side = math::Vec2(d.y, -d.x) / length * halfWidth;
        const math::Vec2 p = nodes[size_t(i)].position;
        const math::Vec2 left = p - side, right = p + side;
        const float t = float(i) / float(n);
        float u0 = uL, u1 = uR, v0 = vT, v1 = vB;
        if (oneColumn) {
            u0 = u1 = uL + t * (uR - uL);
        } else {
            v0 = v1 = vT + t * (vB - vT);
        }
        vertices[2 * i] = {left.x * sx + o.x, left.y * sy + o.y, 0.0f, 1.0f, color, u0, v0};
        vertices[2 * i + 1] = {right.x * sx + o.x, right.y * sy + o.y, 0.0f, 1.0f, color, u1, v1};
    }
    uint16_t* indices = gfx::ScratchIndices();
    int indexCount = 0;
    // Two neighbouring nodes make one quad of two triangles: k = 1 gives 2, 3, 5 and 2, 5, 4. A
    // single node gives no indices.
    for (int k = 0; k <= n - 2; ++k) {
        const uint16_t a = uint16_t(2 * k);
        for (uint16_t index : {a, uint16_t(a + 1), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 2)})
            indices[indexCount++] = index;
    }
    DrawScratch(2 * n, indexCount);
}

void SFXSoftbody::RenderDebug(const math::Vec2& offset, float scale) {
    if (!created)
        return;
    const math::Vec2 o = (origin - offset) * scale;
    const math::Vec2 m(5.0f * renderScale / screen::values.Width(),
                       5.0f * renderScale / screen::values.Height());
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    for (const Node& node : nodes)
        debug.AddLine2D(o + (node.position - m) * scale, o + (node.position + m) * scale, 0xFFFF0000u, false);
    for (const Spring& spring : springs)
        debug.AddLine2D(o + nodes[size_t(spring.a)].position * scale,
                        o + nodes[size_t(spring.b)].position * scale, 0xFF00FF00u, false);
}

// ---------------------------------------------------------------------------------------------
// Forces

std::unique_ptr<SFXSoftbodyForce> SFXSoftbodyForce::Create(SFXSoftbody* body, const std::string& typeName) {
    const std::string name = util::ToLower(typeName);
    if (name == "wind")
        return std::make_unique<SFXSoftbodyForceWind>(body);
    if (name == "wave")
        return std::make_unique<SFXSoftbodyForceWave>(body);
    return nullptr;
}

} // namespace vfx

void SFXSoftbodyForceWind::Read(const script::LuaObject& table) {
    script::GetVec2(durationRange, table, "Duration", math::Vec2(0.1f, 1.0f));
    script::GetVec2(delayRange, table, "Delay", math::Vec2(0.0f, 1.0f));
    script::GetVec2(accelerationRange, table, "Acceleration", math::Vec2(0.01f, 0.1f));
    smoothening = script::GetFloat(table, "Smoothening", -1.0f);
    // The rise and the fall each take this share of the gust, so more than half would make them
    // overlap. Zero or less turns the easing off.
    if (smoothening > 0.0f)
        smoothening = std::min(smoothening, 0.5f);
    Start();
}

void SFXSoftbodyForceWind::Start() {
    util::Random& random = util::Random::Instance();
    timer.duration = timer.remaining = random.Float(durationRange.x, durationRange.y);
    acceleration = random.Float(accelerationRange.x, accelerationRange.y);
    blowing = true;
}

void SFXSoftbodyForceWind::Tick(float dt) {
    timer.Advance(dt);
    // Gust and pause take turns, each with a newly drawn length. A remaining time of exactly 0
    // still counts as running, and any overrun is not taken off the next phase.
    if (!(timer.remaining < 0.0f))
        return;
    if (blowing) {
        timer.duration = timer.remaining = util::Random::Instance().Float(delayRange.x, delayRange.y);
        acceleration = 0.0f;
        blowing = false;
    } else {
        Start();
    }
}

void SFXSoftbodyForceWind::Apply(float dt, std::vector<vfx::SFXSoftbody::Node>& nodes) {
    if (!blowing)
        return;
    float envelope = 1.0f;
    // With smoothening 0.25 the envelope is 0.4 at progress 0.1, 1 in the middle and 0.4 again at
    // 0.9.
    if (smoothening > 0.0f) {
        const float p = timer.GetProgress();
        if (p < smoothening)
            envelope = p / smoothening;
        else if (p > 1.0f - smoothening)
            envelope = (1.0f - p) / smoothening;
    }
    const float push = envelope * acceleration * dt;
    for (vfx::SFXSoftbody::Node& node : nodes)
        node.velocity.x += push;
}

void SFXSoftbodyForceWind::Write(script::WriteLua& writer) const {
    writer.WriteString("Type", "wind");
    writer.WriteVec2("Duration", durationRange);
    writer.WriteVec2("Delay", delayRange);
    writer.WriteVec2("Acceleration", accelerationRange);
    // Left out when the easing is off, as the default of -1 in Read means the same.
    if (smoothening > 0.0f)
        writer.WriteFloat("Smoothening", smoothening);
}

void SFXSoftbodyForceWave::Read(const script::LuaObject& table) {
    amplitude = script::GetFloat(table, "Amplitude", 0.0f);
    horizontalScale = script::GetFloat(table, "HorzScale", 0.0f);
    timeScale = script::GetFloat(table, "TimeScale", 1.0f);
    Start();
}

// The emptied offsets make the next Apply begin again from zeros.
void SFXSoftbodyForceWave::Start() {
    time = 0.0f;
    offsets.clear();
}

void SFXSoftbodyForceWave::Apply(float dt, std::vector<vfx::SFXSoftbody::Node>& nodes) {
    time += dt * timeScale;
    if (offsets.size() != nodes.size())
        offsets.assign(nodes.size(), 0.0f);
    for (size_t i = 0; i < nodes.size(); ++i) {
        vfx::SFXSoftbody::Node& node = nodes[i];
        if (node.pinned)
            continue;
        // One full wave per unit of layout.x * horizontalScale + time, so a TimeScale of 2 gives
        // two swings per unit of time. It reads layout and not position, so a node's phase does
        // not shift as it moves.
        const float w = std::sin((node.layout.x * horizontalScale + time) * 6.28318f) * amplitude;
        // Adds only the change since the last step: going from 0.04 to 0.1 moves the node by 0.06.
        // Adding w itself would pile up step by step.
        node.position.y += w - offsets[i];
        offsets[i] = w;
    }
}

void SFXSoftbodyForceWave::Write(script::WriteLua& writer) const {
    writer.WriteString("Type", "wave");
    writer.WriteFloat("Amplitude", amplitude);
    writer.WriteFloat("HorzScale", horizontalScale);
    writer.WriteFloat("TimeScale", timeScale);
}
