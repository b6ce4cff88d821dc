# replay_bench (ReplayBench.cpp): the C++ frame of a replayed game, built
# natively and, in the web build, for node; tools/web/bench-frame.mjs runs both.
add_executable(replay_bench ${PROJECT_SOURCE_DIR}/bench/ReplayBench.cpp ${PROJECT_SOURCE_DIR}/apps/tobrix-sim/SimOptions.cpp)
target_include_directories(replay_bench PRIVATE ${PROJECT_SOURCE_DIR}/apps/tobrix-sim)
target_link_libraries(replay_bench PRIVATE tobrix_replay tobrix_headless)
set_target_properties(replay_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
if(EMSCRIPTEN)
  target_link_options(replay_bench PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
