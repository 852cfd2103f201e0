#!/usr/bin/env bash
# check-link-cycles.sh [--graph-written] <configured build folder>
# Writes the folder's target graph with `cmake --graphviz` and fails when our
# libraries link each other in a circle, printing each circle it finds. With
# --graph-written the graph the folder's configure wrote is read as it is
# (scripts/common.sh's configure_in writes it): a configure less.
# Libraries link one way, from platform/ up through the engine, the framework
# and the game; a lower one reaches a higher one only through what the higher
# installs at start-up.
set -euo pipefail
written=""
if [ "${1:-}" = "--graph-written" ]; then
  written=1
  shift
fi
dir="${1:?usage: check-link-cycles.sh [--graph-written] BUILD_DIR}"
graph_dir="$dir/graphviz"
if [ -z "$written" ] || [ ! -f "$graph_dir/targets.dot" ]; then
  mkdir -p "$graph_dir"
  cmake --graphviz="$graph_dir/targets.dot" "$dir" >/dev/null
fi

# Tarjan's strongly connected components over the libraries (imported
# targets, system libraries and programs left out); for each component of
# more than one library, or a library that links itself, the shortest circle
# through its first member.
awk '
function visit(v,    list, n, i, w) {
  index_of[v] = low[v] = counter++
  stack[++top] = v
  on_stack[v] = 1
  n = split(adj[v], list, " ")
  for (i = 1; i <= n; ++i) {
    w = list[i]
    if (!(w in index_of)) {
      visit(w)
      if (low[w] < low[v]) low[v] = low[w]
    } else if (on_stack[w] && index_of[w] < low[v]) {
      low[v] = index_of[w]
    }
  }
  if (low[v] == index_of[v]) {
    ++components
    size = 0
    do {
      w = stack[top--]
      on_stack[w] = 0
      component[w] = components
      ++size
    } while (w != v)
    component_size[components] = size
    component_root[components] = v
  }
}
# The shortest circle from start back to start inside its component.
function circle(start,    head, tail, queue, from, v, list, n, i, w, path) {
  head = tail = 0
  queue[tail++] = start
  split("", from)
  while (head < tail) {
    v = queue[head++]
    n = split(adj[v], list, " ")
    for (i = 1; i <= n; ++i) {
      w = list[i]
      if (component[w] != component[start]) continue
      if (w == start) {
        path = name[start]
        while (v != start) { path = name[v] " -> " path; v = from[v] }
        return name[start] " -> " path
      }
      if (!(w in from)) { from[w] = v; queue[tail++] = w }
    }
  }
  return ""
}
/^ *"node[0-9]+" \[ label = / {
  id = $1; gsub(/"/, "", id)
  label = $0; sub(/^[^=]*= "/, "", label); sub(/".*$/, "", label)
  shape = $0; sub(/^.*shape = /, "", shape); sub(/ .*$/, "", shape)
  if (shape ~ /octagon|hexagon|pentagon/ && label !~ /::/ && label !~ /^[\/-]/) {
    library[id] = 1
    name[id] = label
  }
  next
}
/^ *"node[0-9]+" -> "node[0-9]+"/ {
  from_id = $1; to_id = $3; gsub(/"/, "", from_id); gsub(/"/, "", to_id)
  edges[from_id " " to_id] = 1
}
END {
  for (e in edges) {
    split(e, pair, " ")
    if ((pair[1] in library) && (pair[2] in library)) {
      adj[pair[1]] = adj[pair[1]] " " pair[2]
      if (pair[1] == pair[2]) self[pair[1]] = 1
    }
  }
  counter = 0; top = 0; components = 0
  for (v in library) if (!(v in index_of)) visit(v)
  found = 0
  for (c = 1; c <= components; ++c) {
    v = component_root[c]
    if (component_size[c] > 1 || (v in self)) {
      members = ""
      for (w in component) if (component[w] == c) members = members " " name[w]
      print "library cycle: " circle(v) > "/dev/stderr"
      print "  libraries in it:" members > "/dev/stderr"
      ++found
    }
  }
  exit (found > 0 ? 1 : 0)
}' "$graph_dir/targets.dot" || {
  echo "libraries link one way: remove the cycle (one library, or a narrow interface the higher library installs)" >&2
  exit 1
}
