# The one list of Morvel's source areas and their layers, read by the build, the tests and the
# include check (CheckLayers.cmake).
#
# Layers from the bottom up; an area includes only its own layer's headers and those below.
# "kinds" stands for every kind, and a kind never includes another kind.
set(MORVEL_KINDS vehicle biomech component crashavoid swg)
set(MORVEL_LAYERS platform commit common codes kinds app)
# Areas with a data core (src/<area>/*.cpp: QtCore only) and screens (src/<area>/ui/*.cpp).
# app is screens only: it assembles the kinds into the program.
set(MORVEL_AREAS platform commit common codes ${MORVEL_KINDS})

# commit/ is the commit of a set of files and its load (the set's commit, record, decision, steps,
# looks, texts, load and recovery, the folders' locks, the set's extensions): it sits on the
# platform alone, below everything the sheets share, and has no screens. Its files hold folders'
# commit locks, which every other program's save there waits for: they reach no box or dialog,
# not even through a header they include, and hand back what they have to tell. Paths from src/,
# as regular expressions.
set(MORVEL_COMMIT_FILES "^commit/")
set(MORVEL_BOX_HEADERS "^platform/Messages\\.h$" "^[^/]+/ui/" "^app/")
