# Build-time data made by the dealdb tool:
#  - the solutions of the packaged deals, ${CMAKE_BINARY_DIR}/service/deal-solutions.sqlite, which the
#    local web service copies into its own database at start to serve replays;
#  - the packaged deal database, ${CMAKE_BINARY_DIR}/assets/Published/solitaire.db: the asset the
#    game finds as "solitaire.db" through its first search path "Published" when the asset root
#    is ${CMAKE_BINARY_DIR}/assets (kinds 5 and 6, 1000 deals each, plus the fixed stages' rows);
#  - the demonstration table header, ${CMAKE_BINARY_DIR}/generated/dealdb/DemoPlayTable.h, for the
#    game's demonstration data (target dealdb_demo_table; #include "dealdb/DemoPlayTable.h").
# Both rebuild identically from their seed; neither is kept in the source tree. The streams of
# this seed at these budgets are pinned (common/PinnedStreams.cpp): the build solves only the
# deals it keeps, and the rows keep their deals when the solvers change. Another seed or budget
# here is searched afresh (slower, and other deals).

set(DEALDB_PACKAGED_SEED 1 CACHE STRING "Seed of the packaged deal database")
# NOTE: the ThreadSanitizer build packs only a few deals: its generation runs ten times slower there,
# and none of the tests it runs reads the database.
set(DEALDB_PACKAGED_COUNT 1000 CACHE STRING "Deals of each kind in the packaged deal database")
set(DEALDB_PACKAGED_BUDGET 200000 CACHE STRING "Node budget per deal of the packaged deal database")
# The stage rows and the demonstration deals need only a few solved deals per kind, and in the
# column games most solvable deals solve within a few thousand nodes: a small budget skips the
# hard shuffles quickly instead of searching each one to the full budget. Both builds run in
# every fresh build, so their time counts.
set(DEALDB_STAGE_BUDGET 10000 CACHE STRING "Node budget per stage deal of the packaged deal database")
set(DEALDB_DEMO_BUDGET 10000 CACHE STRING "Node budget per deal of the demonstration table")

set(dealdb_assets ${CMAKE_BINARY_DIR}/assets/Published)
set(dealdb_packaged_db ${dealdb_assets}/solitaire.db)
# The solutions go to the local web service (which serves replays), not into the app's asset.
set(dealdb_solutions_db ${CMAKE_BINARY_DIR}/service/deal-solutions.sqlite)

add_custom_command(
  OUTPUT ${dealdb_packaged_db} ${dealdb_solutions_db}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dealdb_assets}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/service
  COMMAND dealdb --kinds 5,6 --count ${DEALDB_PACKAGED_COUNT} --seed ${DEALDB_PACKAGED_SEED} --budget ${DEALDB_PACKAGED_BUDGET}
          --stages --stage-budget ${DEALDB_STAGE_BUDGET} --quiet --out ${dealdb_packaged_db}
          --solutions-out ${dealdb_solutions_db}
  DEPENDS dealdb
  COMMENT "Generating the packaged deal database solitaire.db"
  VERBATIM)
add_custom_target(dealdb_packaged ALL DEPENDS ${dealdb_packaged_db} ${dealdb_solutions_db})

set(dealdb_generated ${CMAKE_BINARY_DIR}/generated/dealdb)
set(dealdb_demo_header ${dealdb_generated}/DemoPlayTable.h)
add_custom_command(
  OUTPUT ${dealdb_demo_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dealdb_generated}
  COMMAND dealdb --demo --seed ${DEALDB_PACKAGED_SEED} --budget ${DEALDB_DEMO_BUDGET} --out ${dealdb_demo_header}
  DEPENDS dealdb
  COMMENT "Generating the demonstration table DemoPlayTable.h"
  VERBATIM)
add_custom_target(dealdb_demo_header ALL DEPENDS ${dealdb_demo_header})
add_library(dealdb_demo_table INTERFACE)
target_include_directories(dealdb_demo_table INTERFACE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(dealdb_demo_table dealdb_demo_header)

# Where the packaged database lies, for tests and the local service.
set(DEALDB_PACKAGED_DB ${dealdb_packaged_db} CACHE INTERNAL "Packaged deal database path")
# Where the solutions of its deals lie (the local service is seeded from it).
set(DEALDB_SOLUTIONS_DB ${dealdb_solutions_db} CACHE INTERNAL "Deal solutions file path")
