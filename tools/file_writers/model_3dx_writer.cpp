/*
 * Encode3dx writes a five-word header and then hands the same byte buffer to one body writer
 * chosen by the layout number. The body writers share Batch and Vertex where their records agree,
 * and the content flags decide which optional fields take up space, except in layout 2, whose
 * records are fixed. The two Make functions build models in memory that can be passed straight to
 * Encode3dx. Everything is little-endian and appended in order, so the order of the calls is the
 * file format.
 */
#include "tools/file_writers/model_3dx_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

#include <algorithm>

namespace
{
// Content flag bits, tested one by one while writing. Together they add up to 0x3DF0000, the
// default flags of a fixture, so a default model writes all the optional fields.
constexpr uint32_t POSITION = 0x10000;
constexpr uint32_t NORMAL = 0x20000;
constexpr uint32_t COLOR = 0x40000;
constexpr uint32_t SECOND_COLOR = 0x80000;
constexpr uint32_t UV = 0x100000;
constexpr uint32_t MATERIAL = 0x400000;
constexpr uint32_t TEXTURE_NAME = 0x800000;
constexpr uint32_t TEXTURE_FLAGS = 0x1000000;
constexpr uint32_t TEXTURE_FORMAT = 0x2000000;

class Bytes
{
public:
    void U32(uint32_t value) { m_text += LittleEndian32(value); }
    void U16(uint16_t value) { m_text += LittleEndian16(value); }
    void F32(float value) { m_text += LittleEndianFloat(value); }
    void Floats(const float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            F32(values[i]);
    }
    void Zeros(size_t count) { m_text.append(count, '\0'); }
    void Raw(const std::string& bytes) { m_text += bytes; }
    // The text cut to the field and padded with zero bytes.
    void Field(const std::string& text, size_t size)
    {
        // A 5-character name in a 128-byte field gets 123 zero bytes. The std::min keeps the
        // unsigned subtraction from wrapping when the text is longer than the field; a name of 128
        // characters or more fills it with no zero at the end.
        m_text += text.substr(0, size) + std::string(size - std::min(size, text.size()), '\0');
    }

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Eight 32-bit words, 32 bytes in all, in this fixed order. Layout 2 doesn't use this record and
// writes four of the values in its own order.
void Batch(Bytes& out, const Model3dxSubset& s)
{
    const uint32_t fields[8] = {s.id,         s.firstVertex,    s.vertexCount,   s.firstIndex,
                                s.indexCount, s.primitiveCount, s.primitiveType, s.cullMode};
    for (uint32_t field : fields)
        out.U32(field);
}

// A field whose flag is clear takes no bytes at all, so the vertex size follows from the flags:
// with all five set it is 12 + 12 + 4 + 4 + 8 = 40 bytes.
void Vertex(Bytes& out, uint32_t flags, const Model3dxVertex& v)
{
    if (flags & POSITION)
        out.Floats(v.position, 3);
    if (flags & NORMAL)
        out.Floats(v.normal, 3);
    if (flags & COLOR)
        out.U32(v.color);
    if (flags & SECOND_COLOR)
        out.U32(v.secondColor);
    if (flags & UV)
        out.Floats(v.uv, 2);
}

// Layouts 16 and 8: the subset records, all vertices, all indices.
void SequentialBody(Bytes& out, const Model3dxFixture& model, bool layout16)
{
    const uint32_t flags = model.flags;
    for (const Model3dxSubset& s : model.subsets)
    {
        Batch(out, s);
        if (flags & TEXTURE_NAME)
        {
            // Layout 16 stores the name's length and then just its characters, without padding or
            // a closing zero. Layout 8 stores no length, so its name must fill a fixed field.
            if (layout16)
            {
                out.U32(static_cast<uint32_t>(s.textureName.size()));
                out.Raw(s.textureName);
            }
            else
            {
                out.Field(s.textureName, 128);
            }
        }
        if (flags & TEXTURE_FLAGS)
            out.U32(s.textureFlags);
        if (flags & TEXTURE_FORMAT)
            out.U32(s.textureFormat);
        if (flags & MATERIAL)
            out.Floats(s.material, 17);
    }
    for (const Model3dxVertex& v : model.vertices)
        Vertex(out, flags, v);
    // A model without indices ends right after its vertices; in layout 16 even the index width
    // word is left out.
    if (model.indices.empty())
        return;
    if (layout16)
        out.U32(model.indexWidth);
    for (uint32_t index : model.indices)
    {
        // Width 1 keeps the low 16 bits of an index, so 65535 is the highest that survives and
        // 65536 would become 0. Other widths, and layout 8 whatever the width, write 32 bits.
        if (layout16 && model.indexWidth == 1)
            out.U16(static_cast<uint16_t>(index));
        else
            out.U32(index);
    }
}

// The texture fields come before the batch here, while SequentialBody puts them after it. Only the
// material keeps its place behind the batch.
void Layout4Body(Bytes& out, const Model3dxFixture& model)
{
    const uint32_t flags = model.flags;
    for (const Model3dxSubset& s : model.subsets)
    {
        if (flags & TEXTURE_NAME)
            out.Field(s.textureName, 128);
        if (flags & TEXTURE_FLAGS)
            out.U32(s.textureFlags);
        if (flags & TEXTURE_FORMAT)
            out.U32(s.textureFormat);
        Batch(out, s);
        if (flags & MATERIAL)
            out.Floats(s.material, 17);
        // The batch's ranges pick the data, so vertices shared by two subsets are written twice. A
        // range that runs past the array makes at() throw std::out_of_range.
        for (uint32_t j = 0; j < s.vertexCount; ++j)
            Vertex(out, flags, model.vertices.at(s.firstVertex + j));
        // Index values are copied as stored; firstIndex chooses which ones, and firstVertex is not
        // added to or taken from them.
        for (uint32_t j = 0; j < s.indexCount; ++j)
            out.U32(model.indices.at(s.firstIndex + j));
    }
}

// No content flag is tested here, so the fields are written even when the header's flags leave
// them out. A subset starts with 624 bytes and adds 72 for a vertex and 4 for an index.
void Layout2Body(Bytes& out, const Model3dxFixture& model)
{
    for (const Model3dxSubset& s : model.subsets)
    {
        // The field of 511 plus one zero byte makes 512, so even a name that was cut still ends in
        // a zero.
        out.Field(s.textureName, 511);
        out.Zeros(1);
        out.Zeros(12);
        // The material keeps four floats per colour, hence the offsets 0, 4 and 8. The fourth
        // value of these colours and everything from index 12 on are not written in this layout.
        out.Floats(s.material + 0, 3); // diffuse
        out.Zeros(12);
        out.Floats(s.material + 4, 3); // ambient
        out.Zeros(12);
        out.Floats(s.material + 8, 3); // specular
        out.Zeros(24);
        out.U32(s.cullMode);
        out.U32(s.primitiveType);
        out.U32(s.vertexCount);
        out.U32(s.indexCount);
        for (uint32_t j = 0; j < s.vertexCount; ++j)
        {
            const Model3dxVertex& v = model.vertices.at(s.firstVertex + j);
            out.Zeros(12);
            out.Floats(v.position, 3);
            out.Zeros(12);
            out.Floats(v.normal, 3);
            out.U32(v.color);
            out.U32(v.secondColor);
            out.Zeros(8);
            out.Floats(v.uv, 2);
        }
        for (uint32_t j = 0; j < s.indexCount; ++j)
            out.U32(model.indices.at(s.firstIndex + j));
    }
}
} // namespace

std::string Encode3dx(const Model3dxFixture& model, uint32_t layout)
{
    Bytes out;
    out.U32(static_cast<uint32_t>(model.subsets.size()));
    out.U32(static_cast<uint32_t>(model.vertices.size()));
    out.U32(static_cast<uint32_t>(model.indices.size()));
    out.U32(layout);
    out.U32(model.flags);
    // A layout number outside these four yields the 20-byte header alone, with no error.
    if (layout == 16 || layout == 8)
        SequentialBody(out, model, layout == 16);
    else if (layout == 4)
        Layout4Body(out, model);
    else if (layout == 2)
        Layout2Body(out, model);
    return out.Text();
}

Model3dxFixture MakePlaneModel()
{
    Model3dxFixture model;
    model.indexWidth = 1;
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& corner : corners)
    {
        Model3dxVertex v;
        v.position[0] = corner[0];
        v.position[1] = corner[1];
        v.normal[2] = -1;
        v.color = 0xFFFFFFFF;
        v.secondColor = 0xFF000000;
        // Maps -1..1 to 0..1 and turns v against y: corner (-1, -1) gets uv (0, 1) and corner (1,
        // 1) gets (1, 0).
        v.uv[0] = (corner[0] + 1) / 2;
        v.uv[1] = (1 - corner[1]) / 2;
        model.vertices.push_back(v);
    }
    // The triangles share the edge between corners 1 and 2. Listing it as 2, 1 in the second keeps
    // both wound the same way, so culling treats them alike.
    model.indices = {0, 1, 2, 2, 1, 3};
    Model3dxSubset subset;
    subset.vertexCount = 4;
    subset.indexCount = 6;
    subset.primitiveCount = 2;
    subset.cullMode = 1;
    model.subsets.push_back(subset);
    return model;
}

Model3dxFixture MakeQuadsModel(const std::vector<Model3dxQuad>& quads)
{
    Model3dxFixture model;
    for (const Model3dxQuad& quad : quads)
    {
        Model3dxSubset subset;
        // Each subset draws its own batch.
        subset.id = static_cast<uint32_t>(model.subsets.size());
        // Both starts are read before this quad's data is appended, so the second quad gets
        // firstVertex 4 and firstIndex 6. Reading them later would point past the quad.
        subset.firstVertex = static_cast<uint32_t>(model.vertices.size());
        subset.vertexCount = 4;
        subset.firstIndex = static_cast<uint32_t>(model.indices.size());
        subset.indexCount = 6;
        subset.primitiveCount = 2;
        subset.textureName = quad.texture;
        const float corners[4][4] = {{quad.x0, quad.y0, 0, 0},
                                     {quad.x1, quad.y0, 1, 0},
                                     {quad.x0, quad.y1, 0, 1},
                                     {quad.x1, quad.y1, 1, 1}};
        for (const auto& corner : corners)
        {
            Model3dxVertex vertex;
            vertex.position[0] = corner[0];
            vertex.position[1] = corner[1];
            vertex.position[2] = quad.z;
            vertex.color = 0xFFFFFFFF;
            vertex.uv[0] = corner[2];
            vertex.uv[1] = corner[3];
            model.vertices.push_back(vertex);
        }
        // These numbers restart at 0 for each quad and count from the subset's firstVertex, not
        // from the start of the vertex array.
        for (uint32_t index : {0u, 1u, 2u, 2u, 1u, 3u})
            model.indices.push_back(index);
        model.subsets.push_back(subset);
    }
    return model;
}
