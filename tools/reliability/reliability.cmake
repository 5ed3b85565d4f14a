# The reliability tools' own programs (see tools/reliability/ and docs/reliability.md).
add_executable(orcade-coin-writer tools/reliability/CoinWriter.cpp)
target_link_libraries(orcade-coin-writer PRIVATE orcade_engine)
