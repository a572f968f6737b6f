// Cut-off shader of the rooster drawings (vertex).
