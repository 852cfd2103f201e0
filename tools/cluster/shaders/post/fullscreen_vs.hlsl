// The full-screen triangle of every post effect. ST (0, 0) lies at clip
// (-1, -1), the bottom-left corner, and the engine's V runs up from the
// bottom of an image: plain techniques turn ST into image coordinates so a
// picture keeps its orientation between two targets stored the same way up;
// with INVERTED the picture is mirrored top to bottom.
struct VertexIn {
    float4 position : POSITION;
    float2 st : TEXCOORD0;
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    output.position = float4(input.position.xy, 0.0, 1.0);
#ifdef INVERTED
    output.uv = input.st;
#else
    output.uv = float2(input.st.x, 1.0 - input.st.y);
#endif
    return output;
}
