// Cut-off shader of the rooster drawings: discards around u_pointH.
