// Temporal anti-aliasing. FILTER blends the new picture with the history
// reprojected by the velocity (which moves a point from its last position,
// in texture coordinates), after clipping the history into the new
// picture's neighbourhood (its range, narrowed to Gamma deviations around
// the mean, in YCoCg), and keeps the picture and velocity for the rings.
// A velocity of 65504 and more in the last frame's ring entry is the
// cleared ring: there is no history then. RENDER writes the new history,
// sharpened by Sharpness; UNJITTER copies the picture.
// Parameters in the effect's order: ColorBuffer t0, DepthBuffer t1,
// HistoryBuffer t2, VelocityBuffer t3, PreviousColorBuffer t4,
// PreviousVelocityBuffer1 to 3 t5 to t7, DebugBuffer t8; values Gamma,
// SampleCount, Sharpness, TexelSize, VelocityWeight one row each.
cbuffer TemporalConstants : register(b0) {
    float4 Gamma;
    float4 SampleCount;
    float4 Sharpness;
    float4 TexelSize;
    float4 VelocityWeight;
};

Texture2D ColorBuffer : register(t0);
Texture2D HistoryBuffer : register(t2);
Texture2D VelocityBuffer : register(t3);
Texture2D PreviousVelocityBuffer1 : register(t5);

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

static const float kClearedVelocity = 65504.0;

int2 clampPixel(int2 pixel, int2 size) {
    return clamp(pixel, int2(0, 0), size - 1);
}

float3 toYCoCg(float3 c) {
    return float3(dot(c, float3(0.25, 0.5, 0.25)), dot(c, float3(0.5, 0.0, -0.5)), dot(c, float3(-0.25, 0.5, -0.25)));
}

float3 fromYCoCg(float3 c) {
    return float3(c.x + c.y - c.z, c.x + c.z, c.x - c.y - c.z);
}

// The history at a texture coordinate, filtered between its four texels.
float4 historyAt(float2 uv, int2 size) {
    const float2 at = uv * size - 0.5;
    const int2 base = int2(floor(at));
    const float2 f = at - base;
    const float4 a = HistoryBuffer.Load(int3(clampPixel(base, size), 0));
    const float4 b = HistoryBuffer.Load(int3(clampPixel(base + int2(1, 0), size), 0));
    const float4 c = HistoryBuffer.Load(int3(clampPixel(base + int2(0, 1), size), 0));
    const float4 d = HistoryBuffer.Load(int3(clampPixel(base + int2(1, 1), size), 0));
    return lerp(lerp(a, b, f.x), lerp(c, d, f.x), f.y);
}

#ifdef FILTER
struct FilterOut {
    float4 colour : SV_Target0;
    float4 history : SV_Target1;
    float4 velocity : SV_Target2;
    float4 debug : SV_Target3;
};

FilterOut main(PixelIn input) {
    uint width = 0;
    uint height = 0;
    ColorBuffer.GetDimensions(width, height);
    const int2 size = int2(width, height);
    const int2 pixel = int2(input.position.xy);
    const float4 current = ColorBuffer.Load(int3(pixel, 0));
    const float2 velocity = VelocityBuffer.Load(int3(pixel, 0)).xy;
    const float2 previousVelocity = PreviousVelocityBuffer1.Load(int3(pixel, 0)).xy;
    const float2 previousUv = (float2(pixel) + 0.5) / float2(size) - velocity;
    const bool cleared = any(abs(previousVelocity) >= kClearedVelocity) || any(abs(velocity) >= kClearedVelocity);
    const bool outside = any(previousUv < 0.0) || any(previousUv > 1.0);
    float3 low = float3(1e30, 1e30, 1e30);
    float3 high = float3(-1e30, -1e30, -1e30);
    float3 sum = float3(0.0, 0.0, 0.0);
    float3 squares = float3(0.0, 0.0, 0.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            const float3 c = toYCoCg(ColorBuffer.Load(int3(clampPixel(pixel + int2(x, y), size), 0)).rgb);
            low = min(low, c);
            high = max(high, c);
            sum += c;
            squares += c * c;
        }
    }
    const float3 mean = sum / 9.0;
    const float3 deviation = sqrt(max(squares / 9.0 - mean * mean, 0.0));
    // The narrowed box still holds the new colour itself, so a still
    // picture keeps its history.
    const float3 centre = toYCoCg(current.rgb);
    low = min(max(low, mean - Gamma.x * deviation), centre);
    high = max(min(high, mean + Gamma.x * deviation), centre);
    FilterOut output;
    output.colour = current;
    output.velocity = float4(velocity, 0.0, 0.0);
    if (cleared || outside) {
        output.history = current;
        output.debug = float4(0.0, 0.0, 1.0, 1.0);
        return output;
    }
    const float4 history = historyAt(previousUv, size);
    const float3 clipped = fromYCoCg(clamp(toYCoCg(history.rgb), low, high));
    const float speed = length(velocity / max(TexelSize.xy, 1e-6));
    const float weight = saturate(1.0 / max(asuint(SampleCount.x), 1u) + speed * VelocityWeight.x * 0.01);
    output.history = float4(lerp(clipped, current.rgb, weight), current.a);
    output.debug = float4(abs(clipped - history.rgb), 1.0);
    return output;
}
#endif

#ifdef RENDER
float4 main(PixelIn input) : SV_Target {
    uint width = 0;
    uint height = 0;
    HistoryBuffer.GetDimensions(width, height);
    const int2 size = int2(width, height);
    const int2 pixel = int2(input.position.xy);
    const float4 centre = HistoryBuffer.Load(int3(pixel, 0));
    const float3 around = HistoryBuffer.Load(int3(clampPixel(pixel + int2(1, 0), size), 0)).rgb +
                          HistoryBuffer.Load(int3(clampPixel(pixel - int2(1, 0), size), 0)).rgb +
                          HistoryBuffer.Load(int3(clampPixel(pixel + int2(0, 1), size), 0)).rgb +
                          HistoryBuffer.Load(int3(clampPixel(pixel - int2(0, 1), size), 0)).rgb;
    return float4(saturate(centre.rgb + Sharpness.x * (4.0 * centre.rgb - around)), centre.a);
}
#endif

#ifdef UNJITTER
float4 main(PixelIn input) : SV_Target {
    return ColorBuffer.Load(int3(int2(input.position.xy), 0));
}
#endif
