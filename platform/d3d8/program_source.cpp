/*
 * Builds GLSL text for a program key by joining strings. VertexShaderSource writes the position,
 * then the two colours (from the vertex or from Lighting), the texture coordinates, the fog value
 * and the point size. FragmentShaderSource turns the interpolated coordinates into local
 * variables, gets a `color` from Stages or from the pixel shader's body, and then applies fog and
 * the alpha test. The helpers return expressions or statements that use GLSL variables by name, so
 * each piece must come after the one that declares its variables. Both sources must be built from
 * the same key, or their inputs and outputs will not match.
 */
#include "platform/d3d8/program_source.h"

#include "platform/d3d8/d3d8types.h"

namespace
{
std::string N(unsigned value)
{
    return std::to_string(value);
}

// Picks where a material colour comes from. The attributes are declared only when the key has
// m_bDiffuse or m_bSpecular, so a key must not select a vertex colour that its layout lacks: the
// shader would not compile.
const char* MaterialSource(uint8_t source, const char* material)
{
    if (source == kSourceDiffuse)
        return "aDiffuse";
    if (source == kSourceSpecular)
        return "aSpecular";
    return material;
}

// The fog factor of a distance d (the variable's name).
std::string FogFactor(uint8_t mode, const std::string& d)
{
    // uFog holds start in x, end in y and density in z. The result is not limited to 0..1; the
    // callers clamp it. Linear example: start 10, end 50 and d = 20 give (50 - 20) / (50 - 10) =
    // 0.75.
    switch (mode)
    {
    case D3DFOG_EXP:
        return "exp(-uFog.z * " + d + ")";
    case D3DFOG_EXP2:
        return "exp(-(uFog.z * " + d + ") * (uFog.z * " + d + "))";
    default:
        // Equal start and end would divide by zero, so fog then becomes a step: none nearer than
        // the end, full from there on.
        return "(uFog.y != uFog.x ? (uFog.y - " + d + ") / (uFog.y - uFog.x) : (" + d +
               " < uFog.y ? 1.0 : 0.0))";
    }
}

// Emits the statements that light a vertex in view space and set vDiffuse and vSpecular. They read
// `eye`, so the caller must have assigned it before. Without a normal n is zero, every ndl is 0,
// and only emissive and ambient light remain.
std::string Lighting(const CProgramKey& key)
{
    std::string s;
    s += "    vec3 n = " + std::string(key.m_bNormal ? "uNormalMatrix * aNormal" : "vec3(0.0)") + ";\n";
    // Normalizing a zero vector is undefined in GLSL, hence the test on the length.
    if (key.m_bNormalize)
        s += "    if (dot(n, n) > 0.0) n = normalize(n);\n";
    // The direction from the vertex to the viewer. The camera sits at the view-space origin and
    // looks along +z, so the cheaper variant is the constant -z.
    s += "    vec3 viewer = " +
         std::string(key.m_bLocalViewer ? "normalize(-eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
    s += "    vec3 lightAmbient = vec3(0.0);\n    vec3 lightDiffuse = vec3(0.0);\n    vec3 lightSpecular = "
         "vec3(0.0);\n";
    // Each light gets its own braces in the GLSL, so l, att, d and the others can be declared
    // again for the next one.
    for (unsigned i = 0; i < key.m_nLights; ++i)
    {
        const std::string k = "[" + N(i) + "]";
        s += "    {\n        vec3 l;\n        float att = 1.0;\n";
        // l points from the vertex to the light, the opposite of the light's own direction. A
        // directional light has no distance, so att stays 1.
        if (key.m_aLightType[i] == D3DLIGHT_DIRECTIONAL)
            s += "        l = -uLightDirection" + k + ";\n";
        else
        {
            // a.x, a.y and a.z weigh the constant, linear and squared distance, and a.w is the
            // range beyond which the light is off. With a = (1, 0, 0.25, 100) and dist = 2, att is
            // 1 / (1 + 0 + 1) = 0.5. The small floor guards against three zero weights.
            s +=
                "        vec3 d = uLightPosition" + k +
                " - eye.xyz;\n        float dist = length(d);\n"
                "        l = dist > 0.0 ? d / dist : vec3(0.0);\n"
                "        vec4 a = uLightAttenuation" +
                k +
                ";\n"
                "        att = dist <= a.w ? 1.0 / max(a.x + a.y * dist + a.z * dist * dist, 1e-20) : 0.0;\n";
            // rho is the cosine of the angle to the spot's axis; sp.x and sp.y are the inner and
            // outer cone cosines and sp.z the falloff exponent. With sp = (0.9, 0.7, 1) and rho =
            // 0.8 the light is scaled by 0.1 / 0.2 = 0.5.
            if (key.m_aLightType[i] == D3DLIGHT_SPOT)
                s += "        vec4 sp = uLightSpot" + k +
                     ";\n"
                     "        float rho = dot(-l, uLightDirection" +
                     k +
                     ");\n"
                     "        att *= rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 : pow((rho - sp.y) / max(sp.x - "
                     "sp.y, 1e-20), sp.z));\n";
        }
        // Ambient light is attenuated but does not depend on the normal, so faces turned away
        // still receive it.
        s += "        float ndl = max(dot(n, l), 0.0);\n"
             "        lightAmbient += att * uLightAmbient" +
             k +
             ".rgb;\n"
             "        lightDiffuse += att * ndl * uLightDiffuse" +
             k + ".rgb;\n";
        // Surfaces facing away get no highlight. pow is undefined for a zero base with an exponent
        // of zero or less, so nh is tested first.
        if (key.m_bSpecularEnable)
            s += "        if (ndl > 0.0) {\n            float nh = max(dot(n, normalize(l + viewer)), 0.0);\n"
                 "            lightSpecular += att * (nh > 0.0 ? pow(nh, uPower) : 0.0) * uLightSpecular" +
                 k +
                 ".rgb;\n"
                 "        }\n";
        s += "    }\n";
    }
    const std::string diffuse = MaterialSource(key.m_nDiffuseSource, "uMaterial[0]");
    const std::string ambient = MaterialSource(key.m_nAmbientSource, "uMaterial[1]");
    const std::string specular = MaterialSource(key.m_nSpecularSource, "uMaterial[2]");
    const std::string emissive = MaterialSource(key.m_nEmissiveSource, "uMaterial[3]");
    // Alpha comes from the diffuse source alone; lights never change it.
    s += "    vDiffuse = clamp(vec4(" + emissive + ".rgb + " + ambient +
         ".rgb * (uAmbient.rgb + lightAmbient) + " + diffuse + ".rgb * lightDiffuse, " + diffuse +
         ".a), 0.0, 1.0);\n";
    // The alpha is written even when specular is disabled and the rgb is zero, because
    // kFogSpecular takes its fog factor from it.
    s += "    vSpecular = clamp(vec4(" + specular + ".rgb * lightSpecular, " + specular + ".a), 0.0, 1.0);\n";
    return s;
}

// A stage argument with its modifiers.
std::string Argument(uint8_t argument)
{
    // Indexed by the D3DTA_ selector, so the order must follow those constants. The strings are
    // the GLSL variables that Stages declares or the shader inputs; an unknown selector reads
    // `cur`.
    static const char* const kNames[] = {"vDiffuse", "cur", "tex", "uTFactor", "vSpecular", "tmp"};
    const unsigned select = argument & D3DTA_SELECTMASK;
    std::string value = select < 6 ? kNames[select] : "cur";
    // Replication comes before the complement. With both set on a texture argument the text is
    // (vec4(1.0) - vec4(tex.a)), one minus alpha in every component.
    if ((argument & D3DTA_ALPHAREPLICATE) != 0)
        value = "vec4(" + value + ".a)";
    if ((argument & D3DTA_COMPLEMENT) != 0)
        value = "(vec4(1.0) - " + value + ")";
    return value;
}

// The value of a stage operation over arguments x0, x1, x2 (variables), of
// one component set: ".rgb" or ".a".
std::string Operation(uint8_t op, const std::string& x0, const std::string& x1, const std::string& x2,
                      const std::string& part)
{
    // The arguments arrive as names of vec4 variables, not as finished components, because some
    // colour operations also need the alpha of argument 1. The expression is not clamped; Stages
    // does that.
    const std::string a0 = x0 + part, a1 = x1 + part, a2 = x2 + part;
    // The four operations that mix colour with alpha have a meaning for colour only; for the alpha
    // set they return argument 1.
    const bool color = part == ".rgb";
    switch (op)
    {
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return a1 + " * " + a2;
    case D3DTOP_MODULATE2X:
        return a1 + " * " + a2 + " * 2.0";
    case D3DTOP_MODULATE4X:
        return a1 + " * " + a2 + " * 4.0";
    case D3DTOP_ADD:
        return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED:
        return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
        return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH:
        // Adds without passing 1: for 0.5 and 0.5 this is 0.5 + 0.5 - 0.25 = 0.75.
        return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA:
        // In the blends mix takes argument 2 first, so a weight of 1 gives argument 1 and a weight
        // of 0 gives argument 2.
        return "mix(" + a2 + ", " + a1 + ", vDiffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + a2 + ", " + a1 + ", tex.a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return a1 + " + " + a2 + " * (1.0 - tex.a)";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + a2 + ", " + a1 + ", cur.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        return color ? a1 + " + " + x1 + ".a * " + a2 : a1;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return color ? a1 + " * " + a2 + " + " + x1 + ".a" : a1;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return color ? "(1.0 - " + x1 + ".a) * " + a2 + " + " + a1 : a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return color ? "(vec3(1.0) - " + a1 + ") * " + a2 + " + " + x1 + ".a" : a1;
    case D3DTOP_DOTPRODUCT3:
        // A scalar whatever the component set. Taking 0.5 off both sides and multiplying by 4
        // equals expanding each from 0..1 to -1..1: two arguments of (0.5, 0.5, 1.0) give 0.5 *
        // 0.5 * 4 = 1.
        return "dot(" + x1 + ".rgb - 0.5, " + x2 + ".rgb - 0.5) * 4.0";
    case D3DTOP_MULTIPLYADD:
        return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP:
        // Argument 0 is the weight, taken per component.
        return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default:
        // Bump mapping and premodulation are not done: the stage passes on.
        return "cur" + part;
    }
}

} // namespace

bool StageSamplesTexture(const CStageKey& stage)
{
    // Alpha arguments count only while the alpha operation is on. All three are looked at even
    // when the operation uses fewer, so the answer can be true for a texture that has no effect.
    const bool alphaOn = stage.m_nAlphaOp != D3DTOP_DISABLE;
    for (int i = 0; i < 3; ++i)
        if ((stage.m_aColorArg[i] & D3DTA_SELECTMASK) == D3DTA_TEXTURE ||
            (alphaOn && (stage.m_aAlphaArg[i] & D3DTA_SELECTMASK) == D3DTA_TEXTURE))
            return true;
    // These operations read tex.a although no argument may name the texture.
    return stage.m_nColorOp == D3DTOP_BLENDTEXTUREALPHA || stage.m_nColorOp == D3DTOP_BLENDTEXTUREALPHAPM ||
           stage.m_nAlphaOp == D3DTOP_BLENDTEXTUREALPHA || stage.m_nAlphaOp == D3DTOP_BLENDTEXTUREALPHAPM;
}

namespace
{

std::string Stages(const CProgramKey& key)
{
    // The first stage finds the diffuse colour in `cur`, as the current colour of stage 0. Both
    // variables live outside the stage blocks, so results carry over to later stages.
    std::string s = "    vec4 cur = vDiffuse;\n    vec4 tmp = vec4(0.0);\n";
    for (unsigned i = 0; i < key.m_nStages; ++i)
    {
        const CStageKey& stage = key.m_aStage[i];
        s += "    {\n";
        // `tex` is declared for every stage because blend operations refer to it by name; white
        // stands in where nothing is sampled.
        s += "        vec4 tex = " +
             std::string(StageSamplesTexture(stage) ? "psSample" + N(i) + "(vTex" + N(i) + ".xy)"
                                                    : "vec4(1.0)") +
             ";\n";
        // The arguments are copied before the result is stored, so an operation may read `cur` or
        // `tmp` and also write it.
        for (int a = 0; a < 3; ++a)
            s += "        vec4 ca" + N(a) + " = " + Argument(stage.m_aColorArg[a]) + ";\n";
        const std::string color = Operation(stage.m_nColorOp, "ca0", "ca1", "ca2", ".rgb");
        std::string alpha;
        // A colour dot product fills all four components, and the stage's alpha operation is
        // ignored.
        if (stage.m_nColorOp == D3DTOP_DOTPRODUCT3)
        {
            s += "        float dp = " + color + ";\n";
            s += "        vec4 result = vec4(vec3(dp), dp);\n";
        }
        else
        {
            // With alpha disabled the current alpha passes through, also when the result goes to
            // `tmp`.
            if (stage.m_nAlphaOp == D3DTOP_DISABLE)
                alpha = "cur.a";
            else
            {
                for (int a = 0; a < 3; ++a)
                    s += "        vec4 aa" + N(a) + " = " + Argument(stage.m_aAlphaArg[a]) + ";\n";
                alpha = Operation(stage.m_nAlphaOp, "aa0", "aa1", "aa2", ".a");
                if (stage.m_nAlphaOp == D3DTOP_DOTPRODUCT3)
                    alpha = "dot(aa1.rgb - 0.5, aa2.rgb - 0.5) * 4.0";
            }
            s += "        vec4 result = vec4(" + color + ", " + alpha + ");\n";
        }
        // Clamping after each stage matters for what follows: 0.8 * 0.8 * 4.0 is 2.56 and reaches
        // the next stage as 1. A result sent to `tmp` leaves `cur` as it was.
        s +=
            std::string("        ") + (stage.m_bResultTemp ? "tmp" : "cur") + " = clamp(result, 0.0, 1.0);\n";
        s += "    }\n";
    }
    s += "    vec4 color = cur;\n";
    // Specular is added once, after the last stage, and leaves alpha alone.
    if (key.m_bSpecularEnable)
        s += "    color.rgb = min(color.rgb + vSpecular.rgb, vec3(1.0));\n";
    return s;
}

const char* Comparison(uint8_t function)
{
    switch (function)
    {
    case D3DCMP_LESS:
        return "<";
    case D3DCMP_EQUAL:
        return "==";
    case D3DCMP_LESSEQUAL:
        return "<=";
    case D3DCMP_GREATER:
        return ">";
    case D3DCMP_NOTEQUAL:
        return "!=";
    case D3DCMP_GREATEREQUAL:
        return ">=";
    // Null means that no test is written, as for D3DCMP_ALWAYS. D3DCMP_NEVER also lands here, so
    // the caller has to handle it first.
    default:
        return nullptr;
    }
}

// Used for the outputs of the vertex shader and the inputs of the fragment shader, since the
// qualifiers must agree for the program to link.
std::string Interpolation(const CProgramKey& key)
{
    return key.m_bFlat ? "flat " : "";
}
} // namespace

std::string VertexShaderSource(const CProgramKey& key)
{
    std::string s = "#version 330\n";
    // The locations are fixed: 0 to 4 for the fields up to point size, then 5 plus the set number
    // for texture coordinates. Code that sets up the vertex arrays must use the same numbers.
    s += "layout(location = 0) in vec4 aPosition;\n";
    if (key.m_bNormal)
        s += "layout(location = 1) in vec3 aNormal;\n";
    if (key.m_bDiffuse)
        s += "layout(location = 2) in vec4 aDiffuse;\n";
    if (key.m_bSpecular)
        s += "layout(location = 3) in vec4 aSpecular;\n";
    if (key.m_bPointSize)
        s += "layout(location = 4) in float aPointSize;\n";
    // Several stages may read one set, and declaring an attribute twice is an error. Stages 0 and
    // 1 both on set 0 give a single aTex0 at location 5; a set of 0xFF declares nothing.
    bool setDeclared[kKeyStages] = {};
    for (unsigned i = 0; i < kKeyStages; ++i)
    {
        const uint8_t set = key.m_aCoordSet[i];
        if ((key.m_nCoordMask & (1u << i)) != 0 && set < kKeyStages && !setDeclared[set])
        {
            setDeclared[set] = true;
            s += "layout(location = " + N(5 + set) + ") in vec4 aTex" + N(set) + ";\n";
        }
    }
    s += "uniform mat4 uWorldViewProj;\nuniform mat4 uWorldView;\nuniform mat3 uNormalMatrix;\n"
         "uniform vec4 uViewport;\nuniform vec4 uPoint;\nuniform vec3 uPointScale;\nuniform vec4 uFog;\n"
         "uniform vec4 uMaterial[4];\nuniform float uPower;\nuniform vec4 uAmbient;\n";
    // GLSL has no arrays of length zero, so the light uniforms appear only when there are lights.
    if (key.m_nLights > 0)
    {
        const std::string n = "[" + N(key.m_nLights) + "]";
        s += "uniform vec4 uLightDiffuse" + n + ";\nuniform vec4 uLightSpecular" + n +
             ";\nuniform vec4 uLightAmbient" + n + ";\nuniform vec3 uLightPosition" + n +
             ";\nuniform vec3 uLightDirection" + n + ";\nuniform vec4 uLightAttenuation" + n +
             ";\nuniform vec4 uLightSpot" + n + ";\n";
    }
    s += Interpolation(key) + "out vec4 vDiffuse;\n" + Interpolation(key) + "out vec4 vSpecular;\n";
    for (unsigned i = 0; i < kKeyStages; ++i)
        if ((key.m_nCoordMask & (1u << i)) != 0)
            s += "out vec4 vTexIn" + N(i) + ";\n";
    s += "out float vFog;\n";

    // `eye` exists in both branches below because lighting, fog and point scaling name it; for
    // pretransformed vertices it stays at the origin.
    s += "void main()\n{\n    vec4 eye = vec4(0.0, 0.0, 0.0, 1.0);\n";
    // Multiplying by w cancels the later perspective division and keeps interpolation
    // perspective-correct. With a viewport of (0, 0, 640, 480), the point x = 160, y = 120 gives
    // ndc (-0.5, 0.5); y is flipped because pixel rows run downwards.
    if (key.m_bPretransformed)
    {
        // Pixels of the render target, depth 0..1 and the reciprocal of w.
        s += "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
             "    vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                    1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);\n"
             "    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);\n";
    }
    else
    {
        // Clip z of 0..w becomes OpenGL's -w..w.
        s += "    vec4 position = vec4(aPosition.xyz, 1.0);\n    eye = uWorldView * position;\n"
             "    vec4 clip = uWorldViewProj * position;\n"
             "    gl_Position = vec4(clip.x, clip.y, 2.0 * clip.z - clip.w, clip.w);\n";
    }
    // Has to follow the position, which sets `eye`, and precede the fog, which may read
    // vSpecular.a.
    if (key.m_bLighting)
        s += Lighting(key);
    else
    {
        // Without lighting a missing diffuse colour is opaque white and a missing specular one is
        // all zero, which kFogSpecular takes as full fog.
        s += "    vDiffuse = " + std::string(key.m_bDiffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
        s += "    vSpecular = " + std::string(key.m_bSpecular ? "aSpecular" : "vec4(0.0)") + ";\n";
    }
    for (unsigned i = 0; i < kKeyStages; ++i)
        if ((key.m_nCoordMask & (1u << i)) != 0)
        {
            const uint8_t set = key.m_aCoordSet[i];
            s += "    vTexIn" + N(i) + " = " +
                 (set < kKeyStages ? "aTex" + N(set) : std::string("vec4(0.0, 0.0, 0.0, 1.0)")) + ";\n";
        }
    // vFog carries a finished factor for vertex and specular fog, but a raw depth or w for table
    // fog, which the fragment shader converts. Both switches must keep to this.
    switch (key.m_nFog)
    {
    case kFogVertex:
        // For eye = (3, 0, 4) range fog uses 5 and plain fog uses 4.
        s += "    float fogDistance = " + std::string(key.m_bRangeFog ? "length(eye.xyz)" : "abs(eye.z)") +
             ";\n";
        s += "    vFog = clamp(" + FogFactor(key.m_nFogMode, "fogDistance") + ", 0.0, 1.0);\n";
        break;
    case kFogTable:
        // `w` is declared only in the pretransformed branch and `clip` only in the other, so each
        // case must use its own. clip.z is still the 0..w value here.
        if (key.m_bPretransformed)
            s += "    vFog = " + std::string(key.m_bFogDepth ? "aPosition.z" : "w") + ";\n";
        else
            s += "    vFog = " + std::string(key.m_bFogDepth ? "clip.z / clip.w" : "clip.w") + ";\n";
        break;
    case kFogSpecular:
        s += "    vFog = vSpecular.a;\n";
        break;
    default:
        s += "    vFog = 1.0;\n";
        break;
    }
    // uPoint holds the default size in x, the minimum in y, the maximum in z and the scale factor
    // in w.
    s += "    float size = " + std::string(key.m_bPointSize ? "aPointSize" : "uPoint.x") + ";\n";
    // With size 0.1, uPoint.w = 480, uPointScale = (0, 0, 1) and a distance of 4, the size is 480
    // * 0.1 * sqrt(1 / 16) = 12. Pretransformed vertices have no view-space distance and are left
    // out.
    if (key.m_bPointScale && !key.m_bPretransformed)
        s += "    float de = length(eye.xyz);\n"
             "    size = uPoint.w * size * sqrt(1.0 / max(uPointScale.x + uPointScale.y * de + uPointScale.z "
             "* de * de, 1e-20));\n";
    s += "    gl_PointSize = clamp(size, uPoint.y, uPoint.z);\n}\n";
    return s;
}

std::string FragmentShaderSource(const CProgramKey& key, const CPixelShaderCode* pixelShader)
{
    std::string s = "#version 330\n";
    s += Interpolation(key) + "in vec4 vDiffuse;\n" + Interpolation(key) + "in vec4 vSpecular;\n";
    for (unsigned i = 0; i < kKeyStages; ++i)
        if ((key.m_nCoordMask & (1u << i)) != 0)
            s += "in vec4 vTexIn" + N(i) + ";\n";
    s += "in float vFog;\nuniform vec4 uTFactor;\nuniform vec4 uFogColor;\nuniform vec4 uFog;\nuniform float "
         "uAlphaRef;\n";
    // The pointer decides here and again at the body, so it must agree with the serial in the key.
    if (pixelShader != nullptr)
        s += "uniform vec4 uPsConst[8];\n";
    s += "layout(location = 0) out vec4 oColor;\n";
    // Every psSample function exists, so stages and pixel shader bodies can call one without
    // knowing whether a texture is set; without one it returns white.
    for (unsigned i = 0; i < kKeyStages; ++i)
    {
        if (key.m_aStage[i].m_bTexture)
            s += "uniform sampler2D uTex" + N(i) + ";\nvec4 psSample" + N(i) +
                 "(vec2 uv) { return texture(uTex" + N(i) + ", uv); }\n";
        else
            s += "vec4 psSample" + N(i) + "(vec2 uv) { return vec4(1.0); }\n";
    }
    s += "void main()\n{\n";
    // All eight vTex variables are declared for the same reason. For point sprites the position
    // within the point replaces the vertex's coordinates.
    for (unsigned i = 0; i < kKeyStages; ++i)
    {
        if ((key.m_nCoordMask & (1u << i)) == 0)
            s += "    vec4 vTex" + N(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        else if (key.m_bPointSprite)
            s += "    vec4 vTex" + N(i) + " = vec4(gl_PointCoord, 0.0, 1.0);\n";
        else
            s += "    vec4 vTex" + N(i) + " = vTexIn" + N(i) + ";\n";
    }
    // The body must leave its output in psResult. Either way `color` is declared once for the
    // steps below, but only Stages adds the specular colour.
    if (pixelShader != nullptr)
        s += pixelShader->m_szBody + "    vec4 color = psResult;\n";
    else
        s += Stages(key);
    // A factor of 1 keeps the colour and 0 gives pure fog colour. Alpha is not fogged, so the
    // alpha test sees the unfogged value.
    switch (key.m_nFog)
    {
    case kFogVertex:
    case kFogSpecular:
        s += "    color.rgb = mix(uFogColor.rgb, color.rgb, clamp(vFog, 0.0, 1.0));\n";
        break;
    case kFogTable:
        s += "    color.rgb = mix(uFogColor.rgb, color.rgb, clamp(" + FogFactor(key.m_nFogMode, "vFog") +
             ", 0.0, 1.0));\n";
        break;
    default:
        break;
    }
    // Alpha is rounded to a whole number from 0 to 255, the scale uAlphaRef must use, so that
    // equality tests work. An alpha of 0.5 becomes floor(128.0) = 128.
    if (key.m_nAlphaFunc == D3DCMP_NEVER)
        s += "    discard;\n";
    else if (const char* op = Comparison(key.m_nAlphaFunc))
        s += "    if (!(floor(color.a * 255.0 + 0.5) " + std::string(op) + " uAlphaRef)) discard;\n";
    s += "    oColor = color;\n}\n";
    return s;
}
