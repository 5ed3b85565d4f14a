# The reliability tools' own programs (see tools/reliability/ and docs/reliability.md).
add_executable(orcade-coin-writer tools/reliability/CoinWriter.cpp)
target_link_libraries(orcade-coin-writer PRIVATE orcade_engine)

# The soak (build it in the release preset: it measures the cost of frames).
add_executable(orcade-soak tools/reliability/Soak.cpp)
target_link_libraries(orcade-soak PRIVATE orcade_app orcade_game orcade_engine)
