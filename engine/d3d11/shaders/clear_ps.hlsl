// The clear colour into targets 0 to CLEAR_TARGETS - 1.
cbuffer ClearConstants : register(b0) {
    float4 Color;
    float4 DepthValue;
};

struct Targets {
    float4 target0 : SV_Target0;
#if CLEAR_TARGETS > 1
    float4 target1 : SV_Target1;
#endif
#if CLEAR_TARGETS > 2
    float4 target2 : SV_Target2;
#endif
#if CLEAR_TARGETS > 3
    float4 target3 : SV_Target3;
#endif
#if CLEAR_TARGETS > 4
    float4 target4 : SV_Target4;
#endif
#if CLEAR_TARGETS > 5
    float4 target5 : SV_Target5;
#endif
#if CLEAR_TARGETS > 6
    float4 target6 : SV_Target6;
#endif
#if CLEAR_TARGETS > 7
    float4 target7 : SV_Target7;
#endif
};

Targets main(float4 position : SV_Position) {
    Targets targets;
    targets.target0 = Color;
#if CLEAR_TARGETS > 1
    targets.target1 = Color;
#endif
#if CLEAR_TARGETS > 2
    targets.target2 = Color;
#endif
#if CLEAR_TARGETS > 3
    targets.target3 = Color;
#endif
#if CLEAR_TARGETS > 4
    targets.target4 = Color;
#endif
#if CLEAR_TARGETS > 5
    targets.target5 = Color;
#endif
#if CLEAR_TARGETS > 6
    targets.target6 = Color;
#endif
#if CLEAR_TARGETS > 7
    targets.target7 = Color;
#endif
    return targets;
}
