# The Direct3D 11 tests' HLSL shaders, built to SPIR-V with the Vulkan
# device's binding scheme and validated, into OUTPUT_DIR under the target
# TARGET; the scenario tests and the shader-intake fuzz seeds read them.
function(zizuz_d3d11_test_shaders TARGET OUTPUT_DIR)
  find_program(ZIZUZ_TEST_GLSLANG glslangValidator REQUIRED)
  find_program(ZIZUZ_TEST_SPIRV_VAL spirv-val REQUIRED)
  set(source_dir ${PROJECT_SOURCE_DIR}/tests/platform/d3d11/shaders)
  set(outputs)
  foreach(entry colour_vs:vert colour_ps:frag textured_vs:vert textured_ps:frag transform_vs:vert fill_cs:comp copy_cs:comp
      append_cs:comp typed_copy_cs:comp)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 stage)
    set(spv ${OUTPUT_DIR}/${name}.spv)
    add_custom_command(OUTPUT ${spv}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${OUTPUT_DIR}
      COMMAND ${ZIZUZ_TEST_GLSLANG} --quiet -D -V -fhlsl_functionality1 --hlsl-iomap --auto-map-locations -e main -S ${stage}
        --shift-UBO-binding 0 --shift-texture-binding 16 --shift-sampler-binding 32 --shift-uav-binding 48
        -o ${spv} ${source_dir}/${name}.hlsl
      COMMAND ${ZIZUZ_TEST_SPIRV_VAL} ${spv}
      DEPENDS ${source_dir}/${name}.hlsl
      VERBATIM)
    list(APPEND outputs ${spv})
  endforeach()
  add_custom_target(${TARGET} DEPENDS ${outputs})
endfunction()
